#include "translations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace kelvane {

namespace {

// "ru-Cyrl-RU" and "de_DE" name their language first; QTranslator drops the rest of a file name one
// "_" at a time, so "kelvane_ru_Cyrl_RU" finds kelvane_ru.qm.
QString fileSuffix(const QString& language) { return QString(language).replace(u'-', u'_'); }

bool isSourceLanguage(const QString& language)
{
    QString code = language.section(u'-', 0, 0).section(u'_', 0, 0).toLower();
    return code == u"en" || code == u"c" || code == u"posix";
}

// The translator's file name without "kelvane_", or nothing when no readable, valid file was found.
QString install(const QString& name, const QString& directory)
{
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!translator->load(name, directory))
        return {};
    QString loaded = QFileInfo(translator->filePath()).completeBaseName().section(u'_', 1);
    QCoreApplication::installTranslator(translator.release());
    return loaded;
}

} // namespace

QString installTranslations(const std::filesystem::path& folder, const QStringList& languages)
{
    QString directory = QString::fromStdString(folder.string());
    qunsetenv(languageVariable);
    for (const QString& language : languages) {
        if (isSourceLanguage(language))
            break;
        QString chosen = install(QStringLiteral("kelvane_") + fileSuffix(language), directory);
        if (chosen.isEmpty())
            continue;
        // Qt's texts are a nicety: without them its buttons stay English beside ours.
        install(QStringLiteral("qtbase_") + fileSuffix(language), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        // The fetch helper's reasons are Qt Network's texts, shown in the window's sentences.
        qputenv(languageVariable, fileSuffix(language).toUtf8());
        QLocale wanted(language);
        if (wanted.language() != QLocale::C && QLocale().language() != wanted.language())
            QLocale::setDefault(wanted);
        return chosen;
    }
    // English is the language of the sources; its file holds only the forms of the texts that count.
    install(QStringLiteral("kelvane_en"), directory);
    return {};
}

} // namespace kelvane
