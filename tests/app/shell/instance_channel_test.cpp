// A second launch hands its file to the running instance over a local socket.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <future>
#include <memory>
#include <vector>

#include <sys/stat.h>

#include <QFileInfo>
#include <QLocalSocket>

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

// The socket goes only in a folder that is the user's alone; a shared or
// foreign folder is never used, and without a private one there is no
// channel rather than one on a shared name.
TEST(InstanceChannelFolder, OnlyAFolderPrivateToTheUser) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString runtime = QDir(dir.path()).filePath(QStringLiteral("runtime"));
    const QString cache = QDir(dir.path()).filePath(QStringLiteral("cache"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    ::chmod(QFile::encodeName(runtime).constData(), 0700);
    EXPECT_EQ(InstanceChannel::PrivateFolder(runtime, cache), runtime);

    // A runtime folder others may enter, or none: a private one in the cache.
    ::chmod(QFile::encodeName(runtime).constData(), 0777);
    const QString fallback = QDir(cache).filePath(QStringLiteral("quarnet"));
    for (const QString& given : {runtime, QString(), QDir::tempPath()}) {
        SCOPED_TRACE(given.toStdString());
        EXPECT_EQ(InstanceChannel::PrivateFolder(given, cache), fallback);
        QFileInfo info(fallback);
        EXPECT_TRUE(info.isDir());
        EXPECT_EQ(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                        QFileDevice::ReadOther | QFileDevice::ExeOther),
                  QFileDevice::Permissions());
    }
    // A cache folder opened to others, or a link planted there: no folder.
    ::chmod(QFile::encodeName(fallback).constData(), 0755);
    EXPECT_EQ(InstanceChannel::PrivateFolder(runtime, cache), QString());
    QDir(fallback).removeRecursively();
    QFile::link(dir.path(), fallback);
    EXPECT_EQ(InstanceChannel::PrivateFolder(runtime, cache), QString());
    EXPECT_EQ(InstanceChannel::PrivateFolder(QString(), QString()), QString());

    InstanceChannel channel;
    EXPECT_FALSE(channel.Listen(QString()));
    EXPECT_FALSE(InstanceChannel::ForwardOpen(QString(), QStringLiteral("/a.dsi"), 100));
}

// Connections that never send a command are closed after a while, and a
// flood of them is capped: a real launch still gets through.
TEST_F(InstanceChannelTest, IdleConnectionsAreClosedAndCapped) {
    channel_.SetIdleTimeoutForTests(300);
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < InstanceChannel::kMaxConnections + 8; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(name_);
        ASSERT_TRUE(idle.back()->waitForConnected(1000));
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return channel_.OpenConnections() == InstanceChannel::kMaxConnections; }, 2000));
    QTest::qWait(50);
    EXPECT_EQ(channel_.OpenConnections(), InstanceChannel::kMaxConnections);
    // All of them closed once idle for the timeout.
    EXPECT_TRUE(QTest::qWaitFor([&] { return channel_.OpenConnections() == 0; }, 3000));
    const QString path = QStringLiteral("/data/wells.dsi");
    EXPECT_EQ(SendAndServe(name_, InstanceChannel::OpenCommand(path)), QStringLiteral("ACK"));
    EXPECT_EQ(opened_, QStringList{path});
}

// A flood of connections that send no command (nothing at all, or a few
// bytes without a line end) cannot lock a real launch out: one slot is kept
// for a connection that sends its command at once, and a connection without
// a command for 500 ms gives its slot up to a newer one.
TEST_F(InstanceChannelTest, ConnectionsWithoutACommandHoldingEverySlotDoNotKeepALaunchOut) {
    for (const QByteArray& sent : {QByteArray(), QByteArray("[open(")}) {
        SCOPED_TRACE(sent.toStdString());
        std::vector<std::unique_ptr<QLocalSocket>> idle;
        for (int i = 0; i < InstanceChannel::kMaxConnections; ++i) {
            idle.push_back(std::make_unique<QLocalSocket>());
            idle.back()->connectToServer(name_);
            ASSERT_TRUE(idle.back()->waitForConnected(1000));
            if (!sent.isEmpty()) {
                idle.back()->write(sent);
                ASSERT_TRUE(idle.back()->waitForBytesWritten(1000));
            }
        }
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return channel_.OpenConnections() == InstanceChannel::kMaxConnections; }, 2000));
        QTest::qWait(50);  // what they sent has been read
        opened_.clear();
        // At once: the slot kept for a command that comes at once.
        EXPECT_EQ(SendAndServe(name_, InstanceChannel::OpenCommand(QStringLiteral("/a.dsi"))),
                  QStringLiteral("ACK"));
        // And once the others have gone without a command for a while, again
        // and again.
        QTest::qWait(InstanceChannel::kQuietMs + 100);
        for (const char* path : {"/b.dsi", "/c.dsi", "/d.dsi"}) {
            EXPECT_EQ(SendAndServe(name_, InstanceChannel::OpenCommand(QString::fromLatin1(path))),
                      QStringLiteral("ACK"))
                << path;
        }
        EXPECT_EQ(opened_, (QStringList{QStringLiteral("/a.dsi"), QStringLiteral("/b.dsi"),
                                        QStringLiteral("/c.dsi"), QStringLiteral("/d.dsi")}));
        EXPECT_LE(channel_.OpenConnections(), InstanceChannel::kMaxConnections);
        idle.clear();
        ASSERT_TRUE(QTest::qWaitFor([&] { return channel_.OpenConnections() == 0; }, 2000));
    }
}

}  // namespace
}  // namespace quarnet
