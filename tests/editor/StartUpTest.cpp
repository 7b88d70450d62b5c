// The kestrel program's start-up: its command line, the documents folder of the desktop entry,
// and the design file named on the command line, opened as Load opens it.
#include "EditorFixture.h"

#include "app/Main.h"
#include "app/StartUp.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace kestrel::test {
namespace {

std::string Fixture(const char* name) {
    return std::string(KESTREL_FIXTURES) + "/" + name;
}

TEST(StartUpOptions, HelpAndVersionAreAnsweredWithoutAWindow) {
    struct Case {
        std::vector<const char*> Args;
        int Status;
        const char* Begins; // what the output starts with; null for no output
    };
    const Case cases[] = {
        {{"kestrel", "--version"}, 0, "kestrel 0.9a\n"},
        {{"kestrel", "x.mch", "--help"}, 0, "Usage: kestrel [--documents] [FILE.mch]\n"},
        {{"kestrel", "-h"}, 0, "Usage: kestrel"},
        {{"kestrel"}, -1, nullptr},
        {{"kestrel", "--documents", "x.mch"}, -1, nullptr},
        // After "--" every argument is a file name.
        {{"kestrel", "--", "--help"}, -1, nullptr},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv;
        for (const char* arg : c.Args)
            argv.push_back(const_cast<char*>(arg));
        char* text = nullptr;
        size_t size = 0;
        std::FILE* out = open_memstream(&text, &size);
        ASSERT_NE(out, nullptr);
        const int status = AnswerWithoutWindow(static_cast<int>(argv.size()), argv.data(), out);
        std::fclose(out);
        const std::string written(text, size);
        std::free(text);
        EXPECT_EQ(status, c.Status) << c.Args.back();
        if (c.Begins == nullptr)
            EXPECT_EQ(written, "") << c.Args.back();
        else
            EXPECT_EQ(written.rfind(c.Begins, 0), 0u) << written;
    }
}

TEST(StartUpOptions, CommandLineOfTheEditor) {
    const QString here = QDir::currentPath();
    struct Case {
        QStringList Args;
        bool Documents;
        QString File;
        QString Error;
    };
    const Case cases[] = {
        {{"kestrel"}, false, "", ""},
        {{"kestrel", "IS/a.mch"}, false, here + "/IS/a.mch", ""},
        {{"kestrel", "/d/a.mch", "--documents"}, true, "/d/a.mch", ""},
        {{"kestrel", "--documents"}, true, "", ""},
        {{"kestrel", "--", "-odd.mch"}, false, here + "/-odd.mch", ""},
        {{"kestrel", "--bad"}, false, "", "unknown option \"--bad\""},
        {{"kestrel", "a.mch", "b.mch"},
         false,
         "",
         "one design file at a time (\"a.mch\" and \"b.mch\")"},
        {{"kestrel", ""}, false, "", "an empty file name"},
    };
    for (const Case& c : cases) {
        const StartOptions options = ReadStartOptions(c.Args);
        EXPECT_EQ(options.Error, c.Error) << c.Args.join(' ').toStdString();
        if (!c.Error.isEmpty()) continue;
        EXPECT_EQ(options.Documents, c.Documents) << c.Args.join(' ').toStdString();
        EXPECT_EQ(options.File, c.File) << c.Args.join(' ').toStdString();
    }
}

// The documents folder is the one the user's folder settings name, else "Documents" in the
// home folder; HOME and XDG_CONFIG_HOME point both into a temporary folder here.
class DocumentsFolderTest : public ::testing::Test {
  protected:
    DocumentsFolderTest() {
        qputenv("HOME", home_.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home_.path() + "/config").toLocal8Bit());
    }
    ~DocumentsFolderTest() override {
        QDir::setCurrent(previous_);
        Restore("HOME", oldHome_);
        Restore("XDG_CONFIG_HOME", oldConfig_);
    }
    static void Restore(const char* name, const QByteArray& value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    QTemporaryDir home_;
    QString previous_ = QDir::currentPath();
    QByteArray oldHome_ = qgetenv("HOME");
    QByteArray oldConfig_ = qgetenv("XDG_CONFIG_HOME");
};

TEST_F(DocumentsFolderTest, MadeWhenMissingAndEnteredAgain) {
    const QString kestrel = home_.path() + "/Documents/Kestrel";
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(EnterDocumentsFolder(), "") << run;
        EXPECT_EQ(QFileInfo(QDir::currentPath()).canonicalFilePath(),
                  QFileInfo(kestrel).canonicalFilePath())
            << run;
    }
    // The editor then makes its design folders there.
    TFormMech form;
    for (const char* folder : {"3025", "IS", "Clan"})
        EXPECT_TRUE(QFileInfo(kestrel + "/" + folder).isDir()) << folder;
}

TEST_F(DocumentsFolderTest, TheFoldersOfTheUserSettingsCount) {
    QDir().mkpath(home_.path() + "/config");
    QFile settings(home_.path() + "/config/user-dirs.dirs");
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    settings.close();
    EXPECT_EQ(EnterDocumentsFolder(), "");
    EXPECT_EQ(QFileInfo(QDir::currentPath()).canonicalFilePath(),
              QFileInfo(home_.path() + "/Papers/Kestrel").canonicalFilePath());
}

TEST_F(DocumentsFolderTest, AFileInTheWayLeavesTheWorkingFolder) {
    QDir().mkpath(home_.path() + "/Documents");
    QFile blocker(home_.path() + "/Documents/Kestrel");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString before = QDir::currentPath();
    EXPECT_EQ(EnterDocumentsFolder(),
              "could not make the folder \"" + home_.path() + "/Documents/Kestrel\"");
    EXPECT_EQ(QDir::currentPath(), before);
}

// The file named on the command line is opened once the window shows, with Load's boxes.
class OpenAtStartTest : public EditorTest {
  protected:
    void Start(const std::string& path) {
        form.reset();
        main_ = std::make_unique<TFormMain>();
        form = std::make_unique<TFormMech>(main_->Panel);
        StartEditor(*main_, *form, QString::fromStdString(path));
        EXPECT_TRUE(main_->isVisible());
        QCoreApplication::processEvents();
    }
    ~OpenAtStartTest() override {
        form.reset();
        main_.reset();
    }

    std::unique_ptr<TFormMain> main_;
};

TEST_F(OpenAtStartTest, AGoodFileIsTheDesignShown) {
    Start(Fixture("Heavy.mch"));
    EXPECT_TRUE(dialogs.Boxes().empty());
    EXPECT_STREQ(form->Design.Name, "Iron Duke IIC");
    EXPECT_EQ(form->EditName->text(), "Iron Duke IIC");
}

TEST_F(OpenAtStartTest, AMissingFileKeepsTheNewDesign) {
    Start(Here("IS/none.mch"));
    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_EQ(dialogs.Boxes()[0].Caption, "Error");
    EXPECT_EQ(dialogs.Boxes()[0].Text, "File does not exist");
    EXPECT_STREQ(form->Design.Name, "Skeleton");
}

TEST_F(OpenAtStartTest, AnInvalidFileGivesTheNew3025Design) {
    std::string text = ReadFile(Fixture("Scout.mch"));
    const std::string piece = "H:10: LT RT RT RT RT RT";
    text.replace(text.find(piece), piece.size(), "H:10: LT RT RT RT RT");
    WriteFile(Here("broken.mch"), text);
    Start(Here("broken.mch"));
    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_EQ(dialogs.Boxes()[0].Text, "Invalid Mech: Heatsink discrepancy");
    EXPECT_TRUE(form->Design.Has(Flag3025));
    EXPECT_EQ(form->EditName->text(), "Skeleton");
}

} // namespace
} // namespace kestrel::test
