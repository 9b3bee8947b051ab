// A second launch hands its file to the running instance over a local socket.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <future>

#include "support/qt_printers.h"

#include "shell/instance_channel.h"

namespace quarnet {
namespace {

// Sends `command` from another thread (as another process would) while this
// thread serves it, and returns the answer.
QString SendAndServe(const QString& name, const QString& command, int timeoutMs = 2000) {
    auto answer = std::async(std::launch::async, [name, command, timeoutMs] {
        return InstanceChannel::Send(name, command, timeoutMs);
    });
    const bool answered = QTest::qWaitFor(
        [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        timeoutMs + 2000);
    EXPECT_TRUE(answered);
    return answer.get();
}

class InstanceChannelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        name_ = QDir(dir_.path()).filePath(QStringLiteral("quarnet.socket"));
        ASSERT_TRUE(channel_.Listen(name_));
        channel_.SetOpenHandler([this](const QString& path) { opened_ << path; });
    }

    QTemporaryDir dir_;
    QString name_;
    InstanceChannel channel_;
    QStringList opened_;
};

TEST_F(InstanceChannelTest, OpenCommandIsAcknowledgedAndCarriedOut) {
    const QString path = QStringLiteral("/data/river valley/wells \"2024\".dsi");
    EXPECT_EQ(SendAndServe(name_, InstanceChannel::OpenCommand(path)), QStringLiteral("ACK"));
    EXPECT_EQ(opened_, QStringList{path});
}

TEST_F(InstanceChannelTest, OverlongAndUnknownCommandsAreRefused) {
    // 520 characters or more: no answer at all.
    const QString longPath = QStringLiteral("/") + QString(520, QLatin1Char('x'));
    EXPECT_EQ(SendAndServe(name_, InstanceChannel::OpenCommand(longPath), 500), QString());
    // Just under the limit still works.
    const QString command = InstanceChannel::OpenCommand(QString());
    const QString fits = QStringLiteral("/") + QString(519 - command.size() - 1, QLatin1Char('y'));
    ASSERT_EQ(InstanceChannel::OpenCommand(fits).size(), 519);
    EXPECT_EQ(SendAndServe(name_, InstanceChannel::OpenCommand(fits)), QStringLiteral("ACK"));

    EXPECT_EQ(SendAndServe(name_, QStringLiteral("[print(\"/a.dsi\")]")), QStringLiteral("NAK"));
    EXPECT_EQ(opened_, QStringList{fits});
}

TEST_F(InstanceChannelTest, OnlyOneInstanceServesAName) {
    InstanceChannel second;
    EXPECT_FALSE(second.Listen(name_));
}

}  // namespace
}  // namespace quarnet
