/*
 * Turns the batch program's arguments into a BatchOptionsResult, and builds its help text and
 * resolves its preset choice. parse() walks the arguments once, splits "--name=value", and looks
 * each name up first among the parameter rows of Parameters::Table, then among the fixed Options
 * table. The value comes after "=" or from the next argument. Parser stores it in the shared
 * result: numbers are clamped with a warning and choices are kept as their position. The first
 * refusal sets the error and ends parsing at once, so a result carries at most one error.
 */
#include "core/batch/batch_options.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "core/settings/parameters.h"
#include "core/settings/preset_rows.h"
#include "core/text/text_rules.h"

using namespace Qt::StringLiterals;

namespace {

enum class Option
{
    Preset,
    Fit,
    Output,
    Jobs,
    Priority,
    SkipExisting,
    DryRun,
    Commands,
    Quiet,
    Help,
    Version
};

// takesValue decides whether parse() reads a value for the option; a flag given with "=" is
// refused.
struct OptionDefinition
{
    const char16_t *name;
    const char16_t *shortName;
    Option option;
    bool takesValue;
};

// Only -o, -j, -q and -h have short forms; findOption() accepts either spelling.
const OptionDefinition Options[] = {
    {u"--preset", nullptr, Option::Preset, true},
    {u"--fit", nullptr, Option::Fit, true},
    {u"--output", u"-o", Option::Output, true},
    {u"--jobs", u"-j", Option::Jobs, true},
    {u"--priority", nullptr, Option::Priority, true},
    {u"--skip-existing", nullptr, Option::SkipExisting, false},
    {u"--dry-run", nullptr, Option::DryRun, false},
    {u"--commands", nullptr, Option::Commands, false},
    {u"--quiet", u"-q", Option::Quiet, false},
    {u"--help", u"-h", Option::Help, false},
    {u"--version", nullptr, Option::Version, false},
};

// The parameters' options come from their rows.
const ParameterInfo *findParameterOption(QStringView name)
{
    // parse() asks this before findOption(), so a parameter row whose option matched a fixed
    // option's name would be taken as the parameter.
    for (const ParameterInfo &row : Parameters::Table) {
        if (name == row.option)
            return &row;
    }
    return nullptr;
}

const OptionDefinition *findOption(QStringView name)
{
    // Names are compared whole, so "-j4" matches nothing and is refused as an unknown option.
    for (const OptionDefinition &definition : Options) {
        if (name == QStringView(definition.name) ||
            (definition.shortName && name == QStringView(definition.shortName)))
            return &definition;
    }
    return nullptr;
}

// For a whole number too large for 32 bits (written as parseWholeNumber() reads numbers: leading
// spaces, a sign, then decimal digits or "$", "x" or "0x" and hex digits), its sign: -1 or 1.
// 0 for any other text.
int signBeyondRange(const QString &text)
{
    // Example: "  -99999999999" skips the spaces, reads sign -1 and finds only digits;
    // parseWholeNumber() fails on it, so -1 is returned. "12a" returns 0 at the letter.
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u' ')
        ++i;
    int sign = 1;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-'))
        sign = text.at(i++) == u'-' ? -1 : 1;
    bool hex = false;
    if (i < text.size() && (text.at(i) == u'$' || text.at(i) == u'x' || text.at(i) == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text.at(i) == u'0' &&
               (text.at(i + 1) == u'x' || text.at(i + 1) == u'X')) {
        hex = true;
        i += 2;
    }
    // Empty text, blanks only, a sign only, or a hex prefix with no digits after it is not a
    // number.
    if (i == text.size())
        return 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool digit =
            (c >= u'0' && c <= u'9') || (hex && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')));
        if (!digit)
            return 0;
    }
    // The text has number form here, so a failed parse is taken to mean it overflowed; one that
    // parses was never out of range.
    return TextRules::parseWholeNumber(text) ? 0 : sign;
}

// Holds a reference to the caller's result and writes options, warnings and error into it. Every
// method that refuses returns false after setting the error.
class Parser
{
public:
    explicit Parser(BatchOptionsResult &result)
        : m_result(result)
    {}

    // False when the value is refused; the error is set then.
    bool take(const OptionDefinition &definition, const QString &name, const QString &value)
    {
        BatchOptions &options = m_result.options;
        switch (definition.option) {
        // A repeated option overwrites the earlier value; flags are only ever set to true.
        case Option::Preset:
            if (value.isEmpty())
                return refuse(u"%1 にはプリセットの番号か名前を指定してください"_s.arg(name));
            options.preset = value;
            return true;
        case Option::Fit:
            // Stores 0 for stretch and 1 for pad, the order of this list.
            return choice(name, value, {u"stretch"_s, u"pad"_s}, options.fit);
        case Option::Output:
            if (value.isEmpty())
                return refuse(u"%1 には保存先のフォルダを指定してください"_s.arg(name));
            options.outputFolder = value;
            return true;
        case Option::Jobs:
            // Example: "--jobs 100" stores 64 and warns "1〜64"; "--jobs 0" stores 1.
            return number(
                name, value, 1, BatchCommandLine::MaxJobs,
                [](int jobs) { return std::clamp(jobs, 1, BatchCommandLine::MaxJobs); }, options.jobs);
        case Option::Priority: {
            std::optional<int> level;
            if (!choice(name, value, {u"low"_s, u"normal"_s}, level))
                return false;
            // The choice list is {low, normal}, so index 1 means normal and index 0 leaves the
            // field false.
            options.normalPriority = level == 1;
            return true;
        }
        case Option::SkipExisting:
            options.skipExisting = true;
            return true;
        case Option::DryRun:
            options.dryRun = true;
            return true;
        case Option::Commands:
            options.commands = true;
            return true;
        case Option::Quiet:
            options.quiet = true;
            return true;
        case Option::Help:
            options.help = true;
            return true;
        case Option::Version:
            options.version = true;
            return true;
        }
        // The switch covers every Option, so this is not reached.
        return true;
    }

    // False when the value is refused; the error is set then.
    bool take(const ParameterInfo &row, const QString &name, const QString &value)
    {
        // The slot for row.parameter; giving the option twice keeps the last value.
        std::optional<int> &target = m_result.options.parameters[std::size_t(row.parameter)];
        // Rows without choices take a number clamped by Parameters::clamped(). Rows with choices
        // take one of the choice texts, matched exactly, and store its position.
        if (row.choices.empty()) {
            const auto clamp = [&row](int number) { return Parameters::clamped(row.parameter, number); };
            return number(name, value, row.minimum, row.maximum, clamp, target);
        }
        QStringList choices;
        for (const ParameterChoice &choice : row.choices)
            choices.append(choice.text.toString());
        return choice(name, value, choices, target);
    }

    // Overwrites any earlier error. parse() returns right after a refusal, so only one is ever
    // kept.
    bool refuse(const QString &message)
    {
        m_result.error = message;
        return false;
    }

private:
    // low and high name the range in the warning; limit brings a number within it.
    bool number(const QString &name, const QString &value, int low, int high,
                const std::function<int(int)> &limit, std::optional<int> &target)
    {
        std::optional<qint32> parsed = TextRules::parseWholeNumber(value);
        if (!parsed) {
            // A whole number past the integer range is out of range like any other.
            const int sign = signBeyondRange(value);
            if (sign == 0)
                return refuse(u"%1 の値「%2」は整数ではありません"_s.arg(name, value));
            // An overflowing number stands in as the integer limit of its sign, so the clamp
            // brings it to the nearer end. Example: "--jobs 99999999999" becomes INT_MAX, then 64,
            // and the warning quotes the text as typed.
            parsed = sign < 0 ? std::numeric_limits<qint32>::min() : std::numeric_limits<qint32>::max();
        }
        const int limited = limit(int(*parsed));
        // low and high only word the warning; limit decides the stored value. An in-range number
        // is stored without a warning.
        if (limited != *parsed) {
            m_result.warnings.append(u"%1 %2 は範囲外 (%3〜%4) のため %5 にしました"_s.arg(name, value)
                                         .arg(low)
                                         .arg(high)
                                         .arg(limited));
        }
        target = limited;
        return true;
    }

    bool choice(const QString &name, const QString &value, const QStringList &choices,
                std::optional<int> &target)
    {
        // Matching is case-sensitive: "Pad" is refused and the message lists the allowed texts.
        const qsizetype index = choices.indexOf(value);
        if (index < 0)
            return refuse(
                u"%1 の値「%2」は使えません (%3 のどれか)"_s.arg(name, value, choices.join(u" / "_s)));
        target = int(index);
        return true;
    }

    BatchOptionsResult &m_result;
};

} // namespace

namespace BatchCommandLine {

BatchOptionsResult parse(const QStringList &arguments)
{
    BatchOptionsResult result;
    Parser parser(result);
    bool optionsEnded = false;
    // Inputs keep their order on the command line, mixed with options.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // "-" alone is a name like any other.
        if (optionsEnded || !argument.startsWith(u'-') || argument == u"-"_s) {
            result.options.inputs.append(argument);
            continue;
        }
        if (argument == u"--"_s) {
            optionsEnded = true;
            continue;
        }
        // "=" is split only for long options, so "-o=x" is looked up whole and refused as unknown.
        const qsizetype equals = argument.startsWith(u"--"_s) ? argument.indexOf(u'=') : -1;
        const QString name = equals < 0 ? argument : argument.left(equals);
        const ParameterInfo *parameter = findParameterOption(name);
        const OptionDefinition *definition = parameter ? nullptr : findOption(name);
        if (!parameter && !definition) {
            parser.refuse(u"不明なオプションです: %1"_s.arg(name));
            return result;
        }
        QString value;
        // Example: "--quiet=1" is refused.
        if (definition && !definition->takesValue) {
            if (equals >= 0) {
                parser.refuse(u"%1 は値をとりません"_s.arg(name));
                return result;
            }
        } else if (equals >= 0) {
            value = argument.mid(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken whatever it looks like: "-o --quiet" makes "--quiet" the
            // output folder.
            value = arguments.at(++i);
        } else {
            parser.refuse(u"%1 には値が必要です"_s.arg(name));
            return result;
        }
        if (!(parameter ? parser.take(*parameter, name, value) : parser.take(*definition, name, value)))
            return result;
    }
    const BatchOptions &options = result.options;
    // --help or --version needs no inputs and skips the checks below.
    if (options.help || options.version)
        return result;
    // The conflict is checked first; with both present only this error is reported.
    if (options.dryRun && options.commands)
        parser.refuse(u"--dry-run と --commands は一緒には使えません"_s);
    else if (options.inputs.isEmpty())
        parser.refuse(u"変換するファイルかフォルダを指定してください"_s);
    return result;
}

namespace {

// "  --fps N                フレームレート (1〜30)": the option and its value in a column of their
// own, then the text and the range or the choices.
QString usageLine(const ParameterInfo &row)
{
    QString text = row.usage.toString();
    if (row.choices.empty()) {
        text += u" (%1〜%2)"_s.arg(row.minimum).arg(row.maximum);
    } else {
        QStringList choices;
        for (const ParameterChoice &choice : row.choices)
            choices.append(choice.usage.toString());
        text += u' ' + choices.join(u" または "_s);
    }
    // leftJustified(25) pads the option column to 25 characters. A longer option is not cut, so
    // its text follows right after it.
    const QString option = u"  "_s + row.option + u' ' + row.optionValue;
    return option.leftJustified(25) + text + u'\n';
}

} // namespace

QString usage(int defaultJobs)
{
    QString parameterLines;
    // The parameter lines go between --preset and --fit, in table order.
    for (const ParameterInfo &row : Parameters::Table)
        parameterLines += usageLine(row);
    return uR"(使い方: tevaro-batch [オプション] ファイル|フォルダ...

ファイルを Motion-JPEG の AVI に変換します。フォルダはその下のすべてを (どの深さでも)
大文字小文字を区別しない名前順で変換します。プリセットとパラメータは、ウィンドウが
最後に使った設定 (profile.txt と Tevaro.ini) から始まり、次のオプションで上書きできます。
Tevaro.ini には書き込みません。

  --preset N|名前        プリセット (N は profile.txt の N 行目、または 1 列目の名前)
)"_s + parameterLines +
           uR"(  --fit stretch|pad      stretch: 映像をフレーム全体に合わせる (既定)
                         pad: 縦横比を保ち、余白を黒い帯にする
  -o, --output DIR       保存先フォルダ
  -j, --jobs N           同時に変換するファイルの数 (既定: %1、CPU のコア数)
  --priority low|normal  エンコーダーの優先度。low (既定) は nice 10 と低いディスク優先度で、
                         変換中もほかのプログラムが快適に動きます。normal はこのプログラムと同じ
  --skip-existing        出力がすでにあるファイルは変換せず、スキップとして一覧に出す
  --dry-run              変換せず、各ファイルのコマンドラインを表示する。予測サイズと
                         その合計、保存先の空き容量はエラー出力に表示する (ffprobe で長さを調べる)
  --commands             変換せず、シェル用に引用した 1 行 1 コマンドを表示する
                         (xargs -P や GNU parallel に渡せます)
  -q, --quiet            進行状況を表示しない
  -h, --help             この説明を表示する
  --version              バージョンを表示する
  --                     これ以降の引数はすべてファイル名として扱う

終了コード: 0 すべて変換 (またはスキップ)、1 失敗、安全のためスキップ、通常のファイルでない、
または見つからないファイルあり、2 使い方の誤り、129 SIGHUP で中止、130 Ctrl+C で中止、
131 SIGQUIT で中止、143 SIGTERM で中止
)"_s.arg(defaultJobs);
}

std::optional<int> findPresetRow(const QStringList &rows, const QString &choice)
{
    // Text that reads as a number is never tried as a name. An out-of-range number gives nothing
    // even when a row's name is that text.
    if (const std::optional<qint32> number = TextRules::parseWholeNumber(choice)) {
        // Both ways count from 1 over rows. Example: with 5 rows, "3" gives 3, and a name found at
        // rows.at(0) gives 1.
        if (*number >= 1 && *number <= rows.size())
            return int(*number);
        return std::nullopt;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // value(0) gives an empty string for a row with no columns. The first row whose name
        // matches wins.
        if (PresetRows::splitPresetRow(rows.at(i)).value(0) == choice)
            return int(i + 1);
    }
    return std::nullopt;
}

} // namespace BatchCommandLine
