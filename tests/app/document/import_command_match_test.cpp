// quarnet_import against the app: opening an exchange file and saving it
// as a project file in Quarnet gives the file the command writes.
#include <gtest/gtest.h>
#include <QFile>

#include <sstream>

#include "document/quorrel_doc.h"
#include "import_cli/import_command.h"
#include "support/app_fixture.h"
#include "support/test_checks.h"

namespace quarnet::test {
namespace {

class ImportCommandMatchTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(Start());
        log_.realFiles = true;
    }
};

TEST_F(ImportCommandMatchTest, OpenAndSaveInTheAppWriteWhatQuarnetImportWrites) {
    const QString source = dir_.filePath(QStringLiteral("valley.txt"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(RUVOLA_EXAMPLES_DIR "/valley_exchange.txt"), source));

    // The app: File Open on the exchange file, then Save As.
    CQuorrelDoc* doc = app_->OpenDocumentFile(source);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->IsModified());  // a new project, named after the file
    const QString saved = dir_.filePath(QStringLiteral("app.dsi"));
    ASSERT_TRUE(doc->DoSave(saved));

    // The command.
    const QString written = dir_.filePath(QStringLiteral("command.dsi"));
    std::ostringstream out, err;
    ASSERT_EQ(ruvola::importer::ImportMain({QFile::encodeName(source).toStdString(), "-o",
                                            QFile::encodeName(written).toStdString()},
                                           out, err),
              0)
        << err.str();

    const QByteArray app = Contents(saved);
    ASSERT_FALSE(app.isEmpty());
    EXPECT_EQ(app, Contents(written));
    EXPECT_EQ(Contents(dir_.filePath(QStringLiteral("app.dsu"))),
              Contents(dir_.filePath(QStringLiteral("command.dsu"))));
    EXPECT_TRUE(ui_.messages.empty());
}

}  // namespace
}  // namespace quarnet::test
