/*
 * Looks up the core's texts in the loaded translations and fills in their numbers and arguments. A
 * Sentence goes through counted() or a plain lookup, then through filled(); the English text is
 * the fallback when there is no usable pattern.
 */
#include "app/window_texts.h"

#include "app/qt_conversions.h"
#include "core/mods/mod_install.h"

#include <QCoreApplication>

namespace kelvane {

namespace {

constexpr const char* context = "kelvane::Launcher";

} // namespace

QString translated(std::string_view text) { return QCoreApplication::translate(context, std::string(text).c_str()); }

QString translated(const Sentence& sentence, const std::string& english)
{
    if (sentence.source.empty())
        return toQString(english);
    // A negative count marks a sentence that counts nothing. The empty English passed to counted()
    // comes back when no translation is found, which the next check turns into the caller's own
    // text.
    QString pattern = sentence.count < 0
        ? QCoreApplication::translate(context, sentence.source.c_str())
        : counted(context, sentence.source.c_str(), static_cast<int>(sentence.count), {});
    if (pattern.isEmpty())
        return toQString(english);
    QStringList arguments;
    for (const std::string& argument : sentence.arguments)
        arguments << toQString(argument);
    return filled(pattern, arguments);
}

QString counted(const char* context, const char* source, int count, const QString& english)
{
    QString text = QCoreApplication::translate(context, source, nullptr, count);
    // Qt puts the number in even without a translation: "%n file(s)" with 3 gives "3 file(s)",
    // which equals the source so filled, and english is returned instead.
    return text == QString::fromUtf8(source).replace(QStringLiteral("%n"), QString::number(count)) ? english : text;
}

QString filled(const QString& source, const QStringList& arguments)
{
    QString text;
    for (qsizetype index = 0; index < source.size(); ++index) {
        // "%1" gives index 0 and "%9" gives 8; a final "%" gets 9, which the range check rejects.
        // A placeholder without an argument is copied as it stands.
        qsizetype argument = index + 1 < source.size() ? source[index + 1].unicode() - u'1' : 9;
        if (source[index] == u'%' && argument >= 0 && argument < 9 && argument < arguments.size()) {
            text += arguments[argument];
            ++index;
        } else {
            text += source[index];
        }
    }
    return text;
}

QString archiveKinds()
{
    QStringList kinds;
    for (std::string_view extension : modArchiveExtensions)
        kinds << u'.' + toQString(extension);
    if (kinds.size() < 2)
        return kinds.value(0);
    //: the last two items of a list of choices
    return QCoreApplication::translate("kelvane::Launcher", "%1 or %2")
        .arg(kinds.mid(0, kinds.size() - 1).join(QStringLiteral(", ")), kinds.last());
}

QString listed(const QStringList& items)
{
    if (items.size() < 2)
        return items.value(0);
    // Both parts go into one arg() call below, so a "%2" inside an item is not replaced.
    QString head = items.mid(0, items.size() - 1).join(QStringLiteral(", "));
    //: the last two items of a list
    return QCoreApplication::translate("kelvane::Launcher", "%1 and %2").arg(head, items.last());
}

} // namespace kelvane
