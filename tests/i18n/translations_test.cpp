// The window's language: which file the desktop's languages choose, what a damaged or missing file
// leaves, and the shipped translations themselves (their plural forms, their arguments).

#include "translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {

const QString shipped = QStringLiteral(KELVANE_BUNDLE_PATH "/Contents/Resources/translations");
// Qt finds a translation by context and exact source text. If either differs from the code that
// shows the text, the lookup gives back the English source and the test compares the wrong thing.
const char* launcher = "kelvane::Launcher";
const char* overrideNote = "overridden: %n file(s)";
// The mod's name appears twice as %1, and one arg() call fills both places.
const char* misplacedLine = "%n file(s) of %1 are not in a game folder (System, Maps, ...): unpack the mod so these "
                            "folders are directly inside Mods/%1";

// A count of -1 is Qt's value for a text without a number. Any other count chooses the plural form
// and replaces %n. Without a matching translation the source text comes back.
QString translated(const char* context, const char* text, int count = -1)
{
    return QCoreApplication::translate(context, text, nullptr, count);
}

// Finds the translators as children of the application object, so one installed with another
// parent would stay in force. The default locale is reset too, because choosing a language also
// changes it.
void removeTranslators()
{
    for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    QLocale::setDefault(QLocale::system());
}

// The arguments a text fills in, each once: a translation must keep every one and add none.
QSet<QString> arguments(const QString& text)
{
    // Matches %1, the localized %L1 and the count %n.
    static const QRegularExpression argument(QStringLiteral("%L?\\d+|%n"));
    QSet<QString> found;
    // The L is dropped, so a translation may write %L1 where the source has %1. The misplaced
    // line, with %n once and %1 twice, gives the set of %n and %1.
    for (const QRegularExpressionMatch& match : argument.globalMatch(text))
        found.insert(match.captured().remove(u'L'));
    return found;
}

} // namespace

class TranslationsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each data row, also a failed one, so no row starts with the
    // language of the row before.
    void cleanup() { removeTranslators(); }

    void theDesktopsFirstTranslatedLanguageWins_data()
    {
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("install");
        QTest::newRow("russian") << QStringList { "ru", "ru-Cyrl-RU", "ru-RU" } << "ru"
                                 << "Установить";
        QTest::newRow("german with territory") << QStringList { "de-AT", "de-Latn-AT", "de" } << "de"
                                               << "Installieren";
        // The list is in order of preference: both French entries have no translation and are
        // passed over, de-DE matches the German file, and ru is never reached.
        QTest::newRow("untranslated first") << QStringList { "fr-FR", "fr", "de-DE", "ru" } << "de"
                                            << "Installieren";
        // English ends the search although Russian follows. The chosen name is then empty, the
        // same result as when nothing matches, and the texts stay as in the source.
        QTest::newRow("english before russian") << QStringList { "en-GB", "ru-RU" } << ""
                                                << "Install";
        QTest::newRow("C before german") << QStringList { "C", "de" } << ""
                                         << "Install";
        QTest::newRow("none translated") << QStringList { "fr-FR", "ja" } << ""
                                         << "Install";
        QTest::newRow("nothing") << QStringList {} << ""
                                 << "Install";
    }
    void theDesktopsFirstTranslatedLanguageWins()
    {
        QFETCH(QStringList, languages);
        QFETCH(QString, chosen);
        QFETCH(QString, install);
        QCOMPARE(kelvane::installTranslations(shipped.toStdString(), languages), chosen);
        // The returned name alone would not show that the file is really in use, so a text is
        // looked up as well.
        QCOMPARE(translated(launcher, "Install"), install);
    }

    // Qt's own buttons and the file chooser speak the same language as ours.
    void qtsOwnTextsFollow()
    {
        QCOMPARE(kelvane::installTranslations(shipped.toStdString(), { "ru-RU" }), QStringLiteral("ru"));
        // This context belongs to Qt, not to the launcher, so the word has to come from Qt's own
        // translations.
        QCOMPARE(translated("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
        // The default locale changes along with the texts.
        QCOMPARE(QLocale().language(), QLocale::Russian);
        // cleanup() runs only after the whole function, so the Russian translators are taken out
        // here and German starts from a clean state.
        removeTranslators();
        QCOMPARE(kelvane::installTranslations(shipped.toStdString(), { "de-DE" }), QStringLiteral("de"));
        QCOMPARE(translated("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    }

    // The layout tests choose the pseudo-language as a desktop would choose German.
    void thePseudoLanguageLoadsLikeAnyOther()
    {
        QCOMPARE(kelvane::installTranslations(KELVANE_PSEUDO_TRANSLATION_FOLDER, { "qps" }), QStringLiteral("qps"));
    }

    // The variables of the desktop, read as every Linux program reads them. Run by ctest with them set.
    void followsTheDesktop()
    {
        QByteArray expected = qgetenv("KELVANE_EXPECTED_LANGUAGE");
        // A null value means the variable is not set, and the test is skipped. A variable set to
        // an empty text is not null and runs the test, expecting no language.
        if (expected.isNull())
            QSKIP("run by ctest with the desktop's variables set");
        // For English the call reports an empty name, so "en" is turned into that before the
        // comparison.
        QString chosen = expected == "en" ? QString() : QString::fromUtf8(expected);
        // Without a language list the call takes the languages from the environment of the
        // process.
        QCOMPARE(kelvane::installTranslations(shipped.toStdString()), chosen);
    }

    void damagedOrMissingFilesFallBackSilently_data()
    {
        QTest::addColumn<QByteArray>("russianFile");
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("garbage") << QByteArray("not a translation") << QStringList { "ru" } << "";
        // An empty value still creates the file, with no bytes in it.
        QTest::newRow("empty") << QByteArray() << QStringList { "ru" } << "";
        // The dash and the word trunc below are marks for the test body, not file contents: the
        // dash means that no Russian file is written.
        QTest::newRow("missing") << QByteArray("-") << QStringList { "ru" } << "";
        QTest::newRow("truncated") << QByteArray("trunc") << QStringList { "ru" } << "";
        // A damaged first choice must not end the search: the next language in the list is still
        // tried.
        QTest::newRow("garbage, then german") << QByteArray("not a translation") << QStringList { "ru", "de" } << "de";
    }
    void damagedOrMissingFilesFallBackSilently()
    {
        QFETCH(QByteArray, russianFile);
        QFETCH(QStringList, languages);
        QFETCH(QString, chosen);
        QTemporaryDir folder;
        // The German file is there in every row, so the rows asking for Russian alone also show
        // that it is not used unasked.
        QVERIFY(QFile::copy(shipped + "/kelvane_de.qm", folder.filePath("kelvane_de.qm")));
        if (russianFile != "-") {
            // The file object ends with this block, which flushes and closes it before the
            // translations are loaded from the folder.
            QFile file(folder.filePath("kelvane_ru.qm"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (russianFile == "trunc") {
                QFile whole(shipped + "/kelvane_ru.qm");
                QVERIFY(whole.open(QIODevice::ReadOnly));
                // Half of the real file starts like a proper translation and then breaks off,
                // which a check of its beginning alone would miss.
                russianFile = whole.read(whole.size() / 2);
            }
            file.write(russianFile);
        }
        // Any warning with at least one character in it now fails the row, which is what holds the
        // fallback to being silent.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        QCOMPARE(kelvane::installTranslations(folder.path().toStdString(), languages), chosen);
        QCOMPARE(translated(launcher, "Install"), chosen == "de" ? QStringLiteral("Installieren") : "Install");
    }

    void pluralForms_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("misplacedStart");
        QTest::newRow("ru 1") << "ru" << 1 << "перекрыт 1 файл"
                              << "1 файл мода X лежит";
        QTest::newRow("ru 2") << "ru" << 2 << "перекрыты 2 файла"
                              << "2 файла мода X лежат";
        QTest::newRow("ru 5") << "ru" << 5 << "перекрыто 5 файлов"
                              << "5 файлов мода X лежат";
        QTest::newRow("ru 11") << "ru" << 11 << "перекрыто 11 файлов"
                               << "11 файлов мода X лежат";
        // 21 takes the singular in Russian but the plural in English, so a count of 21 in both
        // languages shows that each follows its own rule.
        QTest::newRow("ru 21") << "ru" << 21 << "перекрыт 21 файл"
                               << "21 файл мода X лежит";
        QTest::newRow("ru 22") << "ru" << 22 << "перекрыты 22 файла"
                               << "22 файла мода X лежат";
        QTest::newRow("de 1") << "de" << 1 << "überschrieben: 1 Datei"
                              << "1 Datei von X liegt";
        QTest::newRow("de 2") << "de" << 2 << "überschrieben: 2 Dateien"
                              << "2 Dateien von X liegen";
        // English needs a translation too: without one the window would show the source text with
        // its "file(s)".
        QTest::newRow("en 1") << "en" << 1 << "overridden: 1 file"
                              << "1 file of X is not";
        QTest::newRow("en 21") << "en" << 21 << "overridden: 21 files"
                               << "21 files of X are not";
    }
    void pluralForms()
    {
        QFETCH(QString, language);
        QFETCH(int, count);
        QFETCH(QString, note);
        QFETCH(QString, misplacedStart);
        // English returns an empty name even though its plural forms are in force for the lines
        // below.
        QCOMPARE(kelvane::installTranslations(shipped.toStdString(), { language }), language == "en" ? "" : language);
        QCOMPARE(translated("kelvane::ModListModel", overrideNote, count), note);
        // The lookup has already put the count in place of %n, so the X goes to both %1. For
        // Russian and 2 the line starts "2 файла мода X лежат".
        QString line = translated(launcher, misplacedLine, count).arg(QStringLiteral("X"));
        // Only the start is compared, as it holds the words that change with the count. The check
        // below covers the second place of the name, in the folder path.
        QVERIFY2(line.startsWith(misplacedStart), qPrintable(line));
        QVERIFY2(line.contains(QStringLiteral("Mods/X")), qPrintable(line));
    }

    // A translation that drops or invents an argument shows a raw %1 or loses the mod's name.
    void everyTranslationKeepsItsArguments_data()
    {
        QTest::addColumn<QString>("file");
        // The .ts sources are read here, not the compiled files, because they hold each source
        // text beside its translation.
        for (const char* language : { "ru", "de", "en" })
            QTest::newRow(language)
                << QStringLiteral(KELVANE_SOURCE_PATH "/main/translations/kelvane_%1.ts").arg(language);
    }
    void everyTranslationKeepsItsArguments()
    {
        QFETCH(QString, file);
        QFile ts(file);
        QVERIFY(ts.open(QIODevice::ReadOnly));
        QXmlStreamReader reader(&ts);
        QString source;
        bool numerus = false;
        int messages = 0;
        while (!reader.atEnd()) {
            reader.readNext();
            if (!reader.isStartElement())
                continue;
            if (reader.name() == u"message") {
                // Set anew for each message. In a .ts file the source comes before its
                // translation, so both values belong to the translation read next.
                numerus = reader.attributes().value(QStringLiteral("numerus")) == u"yes";
            } else if (reader.name() == u"source") {
                source = reader.readElementText();
                ++messages;
            } else if ((reader.name() == u"translation" && !numerus) || reader.name() == u"numerusform") {
                // A message with plural forms keeps its texts in numerusform children, and
                // readElementText() reports an error on an element with children. Its translation
                // element is therefore passed over and each form is read by itself.
                QString text = reader.readElementText().trimmed();
                // An untranslated entry has no text and fails here, naming its source.
                QVERIFY2(!text.isEmpty(), qPrintable(source));
                // Each form is checked alone, so even a singular form must keep %n and may not
                // write the number 1 out.
                QCOMPARE(arguments(text), arguments(source));
            }
        }
        // A parse error also ends the loop, so without this check a file broken halfway would pass
        // on its first messages.
        QVERIFY(!reader.hasError());
        // With no messages at all the loop would have compared nothing.
        QVERIFY(messages > 0);
    }
};

// Translators need an application object but no window, so this runs without a display.
QTEST_GUILESS_MAIN(TranslationsTest)
#include "translations_test.moc"
