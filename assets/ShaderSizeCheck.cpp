/*
 * Judges GLSL source as plain text, without any GL call, and refuses a stage with oversized
 * arrays, runaway macros, overlong expressions or deeply nested blocks. Check tokenizes the source
 * and evaluates what stands in brackets with SizeExpression; CheckPreprocessed runs the tokens
 * through Expansion and measures the result; CheckNesting walks the characters with a stack of
 * open bodies. The checks do not depend on each other, and each blanks out comments first. Each
 * answers true when it finds nothing, and on false leaves one sentence naming the line in problem.
 */
#include "assets/ShaderSizeCheck.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <map>
#include <string_view>
#include <vector>

namespace tav
{

namespace
{
/// The source with its comments blanked out; line breaks stay where they were.
std::string WithoutComments(const std::string& source)
{
    // Blanking keeps the length, so an offset or a line number found in the result is also that of
    // the source.
    std::string text = source;
    for (size_t i = 0; i + 1 < text.size(); ++i)
    {
        if (text[i] == '/' && text[i + 1] == '/')
        {
            for (; i < text.size() && text[i] != '\n'; ++i)
                text[i] = ' ';
        }
        else if (text[i] == '/' && text[i + 1] == '*')
        {
            // The search begins past the opening mark, so in slash-star-slash the star does not
            // serve twice. A comment that never ends blanks the rest of the text.
            size_t end = text.find("*/", i + 2);
            end = end == std::string::npos ? text.size() : end + 2;
            for (; i < end; ++i)
                if (text[i] != '\n')
                    text[i] = ' ';
            // The inner loop stops one past the comment and the outer loop steps once more;
            // without this step back a second comment starting right there would be missed.
            --i;
        }
    }
    return text;
}

/// The source with its preprocessor lines (and the lines a backslash continues them on) blanked
/// out; line breaks stay where they were.
std::string WithoutPreprocessorLines(const std::string& source)
{
    std::string text = source;
    // Set while the line before ended in a backslash, so a directive of several lines is blanked
    // to its end although only its first line starts with #.
    bool continued = false;
    for (size_t start = 0; start < text.size();)
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        // On a blank line this finds a character of a later line, or npos; the comparison with end
        // keeps either from counting as this line's own.
        const size_t first = text.find_first_not_of(" \t\r", start);
        if (continued || (first < end && text[first] == '#'))
        {
            // With \r\n line ends the backslash stands before the \r, which is stepped over before
            // looking for it.
            size_t last = end;
            while (last > start && text[last - 1] == '\r')
                --last;
            continued = last > start && text[last - 1] == '\\';
            std::fill(text.begin() + static_cast<std::ptrdiff_t>(start),
                      text.begin() + static_cast<std::ptrdiff_t>(end), ' ');
        }
        start = end + 1;
    }
    return text;
}

bool IsWordCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

/// The value of a GLSL integer literal (decimal, octal or hexadecimal, with or without u); one
/// too large for any integer type reads as the largest.
unsigned long long IntegerValue(const std::string& literal)
{
    // strtoull sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would pass for an overflow. Base 0 lets the prefix choose: 0x10 is 16, 010 is 8
    // and 10 is 10.
    errno = 0;
    const unsigned long long value = std::strtoull(literal.c_str(), nullptr, 0);
    return errno == ERANGE ? ~0ull : value;
}

/// A token of a source with its comments blanked out: a view into that text.
struct Token
{
    // The view holds no copy, so the tokenized text must stay alive and unchanged while its tokens
    // are in use; the macro tables of Expansion hold such views too.
    std::string_view text;
    long line = 1;      ///< the line it is on, from 1
    size_t offset = 0;  ///< where it begins in the text
    size_t logical = 0; ///< its line with the lines a backslash continues it on
};

bool IsIdentifierStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsIdentifier(std::string_view token)
{
    return !token.empty() && IsIdentifierStart(token[0]);
}

/// The tokens of a source whose comments are blanked out.
std::vector<Token> Tokenize(std::string_view text)
{
    // The first match wins, so longer operators stand before their own beginnings: with << ahead
    // of <<=, the latter would be read as << and =.
    static const char* const punctuators[] = {"<<=", ">>=", "<<", ">>", "<=", ">=", "==", "!=", "&&", "||", "^^",
                                              "++",  "--",  "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "##"};
    std::vector<Token> tokens;
    // The two counters part at a backslash continuation: line goes on counting, for messages,
    // while logical stands still, so a directive is the run of tokens that share one logical
    // number.
    long line = 1;
    size_t logical = 0;
    for (size_t i = 0; i < text.size();)
    {
        const char c = text[i];
        if (c == '\n')
        {
            ++line;
            ++logical;
            ++i;
            continue;
        }
        if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '\n' || text[i + 1] == '\r'))
        {
            // A continued line: the logical line goes on.
            i += text[i + 1] == '\r' && i + 2 < text.size() && text[i + 2] == '\n' ? 3 : 2;
            ++line;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c)))
        {
            ++i;
            continue;
        }
        // A character that fits nothing below becomes a token of its own, so the loop moves on
        // whatever the input.
        size_t end = i + 1;
        if (IsIdentifierStart(c))
        {
            while (end < text.size() && IsWordCharacter(text[end]))
                ++end;
        }
        else if ((c >= '0' && c <= '9') ||
                 (c == '.' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9'))
        {
            // A sign right after e or E belongs to the number, so 2.5e-3 is one token and its
            // minus is not counted as an operator.
            while (end < text.size() &&
                   (IsWordCharacter(text[end]) || text[end] == '.' ||
                    ((text[end] == '+' || text[end] == '-') && (text[end - 1] == 'e' || text[end - 1] == 'E'))))
                ++end;
        }
        else
        {
            for (const char* punctuator : punctuators)
            {
                const std::string_view p(punctuator);
                if (text.compare(i, p.size(), p) == 0)
                {
                    end = i + p.size();
                    break;
                }
            }
        }
        tokens.push_back({text.substr(i, end - i), line, i, logical});
        i = end;
    }
    return tokens;
}

/// Integer constant expressions of a size, as the compiler evaluates them. A value is kept in
/// 128 bits and held within ±2^100, so no operation overflows and a huge value stays huge.
class SizeExpression
{
public:
    using Names = std::map<std::string, std::string, std::less<>>;

    // Only a reference is kept: the map must outlive this object.
    explicit SizeExpression(const Names& names) : m_names(names) {}

    /// False when the text is not an integer expression of literals and known names.
    bool Evaluate(std::string_view text, __int128& value)
    {
        // The budget is for one size: it starts anew with each outer call and is shared by all the
        // names that size leads to.
        m_lookups = 0;
        return Evaluate(text, value, 0);
    }

private:
    /// How deeply names may stand for names, and how many a size may look up in all (a chain of
    /// names that each use the one before twice would take forever).
    static constexpr int DEEPEST_NAMES = 16;
    // With names that each use the next one twice, 16 levels would take 2^16 = 65536 evaluations,
    // which the depth limit alone would let through.
    static constexpr int MOST_LOOKUPS = 4096;

    bool Evaluate(std::string_view text, __int128& value, int depth)
    {
        // A name that stands for itself, such as N for N + 1, ends here at depth 17. The size then
        // goes unjudged, since Check passes over whatever cannot be evaluated.
        if (depth > DEEPEST_NAMES || ++m_lookups > MOST_LOOKUPS)
            return false;
        const std::vector<Token> tokens = Tokenize(text);
        if (tokens.empty())
            return false;
        Parser parser{*this, tokens, 0, depth};
        // Every token has to be used up: in "1, B = 2" the parser stops after the 1, and the text
        // is refused rather than read as 1.
        return parser.Conditional(value) && parser.at == tokens.size();
    }

    static __int128 Held(__int128 value)
    {
        // Two held values add up to at most 2^101 in size, far inside 128 bits, so clamping after
        // each operation keeps the next one from overflowing.
        const __int128 most = static_cast<__int128>(1) << 100;
        return value > most ? most : value < -most ? -most : value;
    }

    // Recursive descent over the tokens: each method reads one construct starting at `at`, leaves
    // `at` past it and puts the result in value. A false is passed straight up, and value means
    // nothing then.
    struct Parser
    {
        SizeExpression& owner;
        const std::vector<Token>& tokens;
        size_t at;
        int depth;

        bool Is(std::string_view text) const { return at < tokens.size() && tokens[at].text == text; }

        // Both branches are evaluated, so one that cannot be, say for a division by zero, fails
        // the whole expression even when it would not be chosen. The recursion for the last branch
        // groups a ? 1 : b ? 2 : 3 from the right.
        bool Conditional(__int128& value)
        {
            if (!Binary(0, value))
                return false;
            if (!Is("?"))
                return true;
            ++at;
            __int128 yes = 0;
            __int128 no = 0;
            if (!Conditional(yes) || !Is(":"))
                return false;
            ++at;
            if (!Conditional(no))
                return false;
            value = value != 0 ? yes : no;
            return true;
        }

        /// Binary operators by their precedence, loosest first.
        bool Binary(int level, __int128& value)
        {
            static const std::vector<std::vector<std::string_view>> levels = {
                {"||"},       {"^^"},     {"&&"},         {"|"}, {"^"}, {"&"}, {"==", "!="}, {"<", ">", "<=", ">="},
                {"<<", ">>"}, {"+", "-"}, {"*", "/", "%"}};
            if (level == static_cast<int>(levels.size()))
                return Unary(value);
            // Operands are read one level tighter and joined from the left. In 2 + 3 * 4 the +
            // level reads 2, gets 12 from the * level as its right operand and gives 14; 10 - 3 -
            // 2 gives 7, then 5.
            if (!Binary(level + 1, value))
                return false;
            for (;;)
            {
                const auto& ops = levels[static_cast<size_t>(level)];
                if (at >= tokens.size() || std::find(ops.begin(), ops.end(), tokens[at].text) == ops.end())
                    return true;
                const std::string_view op = tokens[at++].text;
                __int128 right = 0;
                if (!Binary(level + 1, right))
                    return false;
                if (!Apply(op, value, right))
                    return false;
            }
        }

        static __int128 Huge() { return static_cast<__int128>(1) << 100; }

        /// A product held within ±2^100.
        static __int128 Product(__int128 left, __int128 right)
        {
            // Two factors below 2^50 have an exact product below 2^100. A larger factor settles
            // the result at 2^100 without multiplying, so 2^60 * 2 gives 2^100; only the sign is
            // still worked out.
            const __int128 small = static_cast<__int128>(1) << 50;
            if (left == 0 || right == 0)
                return 0;
            if (left > -small && left < small && right > -small && right < small)
                return left * right;
            return (left < 0) != (right < 0) ? -Huge() : Huge();
        }

        // Replaces left by the result. Both operands are evaluated by now, so && and || do not cut
        // evaluation short. A left shift is a product with a power of two, which puts it under the
        // same bound: 3 << 4 is Product(3, 16) = 48, and a count above 100 takes 2^100 as the
        // factor instead of shifting.
        static bool Apply(std::string_view op, __int128& left, __int128 right)
        {
            if (op == "||")
                left = left != 0 || right != 0;
            else if (op == "^^")
                left = (left != 0) != (right != 0);
            else if (op == "&&")
                left = left != 0 && right != 0;
            else if (op == "|")
                left = left | right;
            else if (op == "^")
                left = left ^ right;
            else if (op == "&")
                left = left & right;
            else if (op == "==")
                left = left == right;
            else if (op == "!=")
                left = left != right;
            else if (op == "<")
                left = left < right;
            else if (op == ">")
                left = left > right;
            else if (op == "<=")
                left = left <= right;
            else if (op == ">=")
                left = left >= right;
            else if (op == "<<")
                left = right < 0
                           ? 0
                           : Product(left, right > 100 ? Huge() : static_cast<__int128>(1) << static_cast<int>(right));
            else if (op == ">>")
                left = right < 0 || right > 100 ? 0 : left >> static_cast<int>(right);
            else if (op == "+")
                left = left + right;
            else if (op == "-")
                left = left - right;
            else if (op == "*")
                left = Product(left, right);
            else if (op == "/" || op == "%")
            {
                // Dividing by zero is undefined in C++, so the expression is refused instead.
                if (right == 0)
                    return false;
                left = op == "/" ? left / right : left % right;
            }
            else
                return false;
            left = Held(left);
            return true;
        }

        bool Unary(__int128& value)
        {
            if (Is("-") || Is("+") || Is("~") || Is("!"))
            {
                // The recursion applies operators from the inside out: - ~ 3 first becomes -(-4),
                // then 4.
                const std::string_view op = tokens[at++].text;
                if (!Unary(value))
                    return false;
                value = op == "-" ? -value : op == "~" ? ~value : op == "!" ? __int128(value == 0) : value;
                value = Held(value);
                return true;
            }
            if (Is("("))
            {
                ++at;
                if (!Conditional(value) || !Is(")"))
                    return false;
                ++at;
                return true;
            }
            if (at >= tokens.size())
                return false;
            const std::string_view token = tokens[at++].text;
            if (token[0] >= '0' && token[0] <= '9')
            {
                std::string literal(token);
                if (!literal.empty() && (literal.back() == 'u' || literal.back() == 'U'))
                    literal.pop_back();
                // A number with a dot, such as 4.0, is refused here as no integer.
                if (literal.find_first_not_of("0123456789abcdefABCDEFxX") != std::string::npos)
                    return false;
                const unsigned long long parsed = IntegerValue(literal);
                value = Held(static_cast<__int128>(parsed));
                return true;
            }
            if (!IsIdentifier(token))
                return false;
            // The name's text gets a parser of its own, one level deeper. A name that is not in
            // the map, or a macro defined with no text, fails the expression.
            const auto found = owner.m_names.find(token);
            return found != owner.m_names.end() && owner.Evaluate(found->second, value, depth + 1);
        }
    };

    const Names& m_names;
    int m_lookups = 0;
};

/// The limits the preprocessed form of a stage is held to, and the line where one is passed.
struct Expansion
{
    struct Macro
    {
        // Tells F() from F: neither has parameters, but only the first needs a parenthesis after
        // its name to be expanded.
        bool function = false;
        std::vector<std::string_view> parameters;
        std::vector<Token> body;
    };

    std::map<std::string_view, Macro> macros;
    std::vector<std::string_view> expanding; ///< the macros being expanded, which stay as they are inside
    uint64_t expansions = 0;
    uint64_t copied = 0; ///< tokens of the source itself in the output: what the macros made is the rest
    long line = 1;       ///< of the token of the source being expanded, which what it makes is on
    std::string problem;

    // Sets problem and answers true once a limit is passed; problem is not cleared again, so the
    // answer stays true. The parameter is the size of the list being built. Tokens the source
    // itself holds are allowed for through copied, so a long stage with few macros does not use up
    // the allowance.
    bool Over(uint64_t tokens)
    {
        if (expansions > ShaderSizeCheck::MOST_MACRO_EXPANSIONS)
            problem = "line " + std::to_string(line) + ": its macros are expanded more than " +
                      std::to_string(ShaderSizeCheck::MOST_MACRO_EXPANSIONS) + " times, the most a stage may have";
        else if (tokens > copied + ShaderSizeCheck::MOST_EXPANDED_TOKENS)
            problem = "line " + std::to_string(line) + ": its macros expand to more than " +
                      std::to_string(ShaderSizeCheck::MOST_EXPANDED_TOKENS) + " tokens, the most a stage may have";
        return !problem.empty();
    }

    bool Expanding(std::string_view name) const
    {
        return std::find(expanding.begin(), expanding.end(), name) != expanding.end();
    }

    /// Expands tokens [begin, end) into `out`; false when a limit is passed.
    bool Expand(const std::vector<Token>& in, size_t begin, size_t end, std::vector<Token>& out, bool top)
    {
        for (size_t i = begin; i < end; ++i)
        {
            const Token& token = in[i];
            // Inside a macro or an argument, line stays that of the use in the source, so a
            // message points there and not at the definition.
            if (top)
                line = token.line;
            // A name met inside its own expansion is copied as it is, or the recursion would not
            // end: with "#define N N + 1" an N becomes N + 1 and no more.
            const auto found =
                IsIdentifier(token.text) && !Expanding(token.text) ? macros.find(token.text) : macros.end();
            if (found == macros.end() || (found->second.function && (i + 1 >= end || in[i + 1].text != "(")))
            {
                out.push_back(token);
                out.back().line = line;
                copied += top ? 1 : 0;
                if (Over(out.size()))
                    return false;
                continue;
            }
            // Counted apart from the tokens, since macros that expand to nothing take work without
            // adding output.
            ++expansions;
            if (Over(out.size()))
                return false;
            const Macro& macro = found->second;
            if (!macro.function)
            {
                expanding.push_back(found->first);
                const bool within = Expand(macro.body, 0, macro.body.size(), out, false);
                expanding.pop_back();
                if (!within)
                    return false;
                continue;
            }
            // The arguments, split at the commas outside parentheses, each expanded first.
            std::vector<std::vector<Token>> arguments(1);
            // Token ranges of the arguments. In F(a, g(b, c)) the comma inside g is at depth 2, so
            // there are two ranges, a and g(b, c); F() gives one empty range.
            std::vector<std::pair<size_t, size_t>> spans;
            size_t start = i + 2;
            int depth = 1;
            size_t close = i + 2;
            for (; close < end; ++close)
            {
                const std::string_view t = in[close].text;
                if (t == "(")
                    ++depth;
                else if (t == ")" && --depth == 0)
                    break;
                else if (t == "," && depth == 1)
                {
                    spans.emplace_back(start, close);
                    start = close + 1;
                }
            }
            if (close >= end)
            {
                // No closing parenthesis: the compiler reports it.
                out.push_back(token);
                out.back().line = line;
                continue;
            }
            spans.emplace_back(start, close);
            arguments.assign(spans.size(), {});
            // Done before this macro joins the expanding list, so the inner F of F(F(1)) is
            // expanded too.
            for (size_t a = 0; a < spans.size(); ++a)
                if (!Expand(in, spans[a].first, spans[a].second, arguments[a], false))
                    return false;
            std::vector<Token> replaced;
            for (const Token& part : macro.body)
            {
                const auto parameter = std::find(macro.parameters.begin(), macro.parameters.end(), part.text);
                const size_t index = static_cast<size_t>(parameter - macro.parameters.begin());
                // With fewer arguments than parameters, the parameters left over stay in the body
                // as plain names; extra arguments are dropped.
                if (parameter != macro.parameters.end() && index < arguments.size())
                    replaced.insert(replaced.end(), arguments[index].begin(), arguments[index].end());
                else
                    replaced.push_back(part);
                // Checked after each part: a body that repeats one parameter multiplies a long
                // argument, and this stops the list while it grows instead of once it is complete.
                if (Over(replaced.size() + out.size()))
                    return false;
            }
            // The result is read again, so macros named in the body are expanded as well, with
            // this one held back.
            expanding.push_back(found->first);
            const bool within = Expand(replaced, 0, replaced.size(), out, false);
            expanding.pop_back();
            if (!within)
                return false;
            i = close;
        }
        return true;
    }
};

/// The operators that make a level of an expression's tree.
bool IsOperator(std::string_view token)
{
    // The colon, comma and dot are left out: a ? b : c counts once, by its question mark.
    static const std::string_view operators[] = {
        "+",  "-", "*", "/",  "%",  "<",  ">",  "<=", ">=",  "==",  "!=", "&&", "||", "^^", "&", "|",  "^", "<<",
        ">>", "?", "=", "+=", "-=", "*=", "/=", "%=", "<<=", ">>=", "&=", "|=", "^=", "!",  "~", "++", "--"};
    return std::find(std::begin(operators), std::end(operators), token) != std::end(operators);
}
} // namespace

// Names are gathered from the whole source first, then bracket contents are evaluated with them.
// With a limit of 4096, "const int N = 1 << 12; float a[N * 4];" gives N = 4096 and a size of
// 16384, which is refused.
bool ShaderSizeCheck::Check(const std::string& source, long long limit, std::string& problem)
{
    const std::string text = WithoutComments(source);
    const std::vector<Token> tokens = Tokenize(text);
    // The text from token `first` to the end of token `last`.
    auto span = [&](size_t first, size_t last) {
        // Cut out by offset, so the spaces between the tokens come along; first must not lie after
        // last, which the callers check before asking.
        return text.substr(tokens[first].offset, tokens[last].offset + tokens[last].text.size() - tokens[first].offset);
    };

    // The names a size may be written with: constants and object-like macros, by their text.
    SizeExpression::Names names;
    for (size_t i = 0; i < tokens.size(); ++i)
    {
        const bool lineStart = i == 0 || tokens[i - 1].logical != tokens[i].logical;
        if (lineStart && tokens[i].text == "#" && i + 2 < tokens.size() && tokens[i + 1].text == "define" &&
            tokens[i + 2].logical == tokens[i].logical && IsIdentifier(tokens[i + 2].text))
        {
            const Token& name = tokens[i + 2];
            size_t end = i + 3;
            while (end < tokens.size() && tokens[end].logical == name.logical)
                ++end;
            // Only a parenthesis touching the name opens a parameter list: "#define N(x) x" is
            // left out of names, while "#define N (4)" is recorded with the text (4).
            const bool function =
                i + 3 < end && tokens[i + 3].text == "(" && tokens[i + 3].offset == name.offset + name.text.size();
            if (!function)
                names[std::string(name.text)] = i + 3 < end ? span(i + 3, end - 1) : std::string();
        }
        else if (tokens[i].text == "const" && i + 3 < tokens.size() &&
                 (tokens[i + 1].text == "int" || tokens[i + 1].text == "uint") && IsIdentifier(tokens[i + 2].text) &&
                 tokens[i + 3].text == "=")
        {
            size_t end = i + 4;
            // A brace before the semicolon means this is no plain initializer, and the name is not
            // recorded from it.
            while (end < tokens.size() && tokens[end].text != ";" && tokens[end].text != "{" && tokens[end].text != "}")
                ++end;
            if (end < tokens.size() && tokens[end].text == ";" && end > i + 4)
                names[std::string(tokens[i + 2].text)] = span(i + 4, end - 1);
        }
    }

    SizeExpression expression(names);
    for (size_t i = 0; i < tokens.size(); ++i)
    {
        if (tokens[i].text != "[")
            continue;
        size_t close = i + 1;
        // An inner bracket ends the scan: for a[b[2]] the outer pair is passed over, and the inner
        // one is judged when the loop reaches it. An index is evaluated just like a declared size,
        // and an empty pair has nothing to judge.
        while (close < tokens.size() && tokens[close].text != "]" && tokens[close].text != "[" &&
               tokens[close].text != ";" && tokens[close].text != "{" && tokens[close].text != "}")
            ++close;
        if (close >= tokens.size() || tokens[close].text != "]" || close == i + 1)
            continue;
        __int128 value = 0;
        // A size that reads a variable or calls a function is the compiler's to judge.
        if (!expression.Evaluate(span(i + 1, close - 1), value) || value <= static_cast<__int128>(limit))
            continue;
        // std::to_string takes no 128-bit value, and one held at 2^100 does not fit in 64 bits, so
        // the message shows 18446744073709551615 at most.
        const unsigned long long shown =
            value > static_cast<__int128>(~0ull) ? ~0ull : static_cast<unsigned long long>(value);
        problem = "line " + std::to_string(tokens[i].line) + ": an array of " + std::to_string(shown) +
                  " elements, more than the " + std::to_string(limit) + " this context allows";
        return false;
    }
    return true;
}

// Macros are defined, replaced and removed in the order of the text, and each run of lines sees
// those in force there. Conditionals are not evaluated: the lines of every branch are expanded,
// and the defines in them take effect in turn.
bool ShaderSizeCheck::CheckPreprocessed(const std::string& source, std::string& problem)
{
    const std::string text = WithoutComments(source);
    const std::vector<Token> tokens = Tokenize(text);
    Expansion expansion;
    std::vector<Token> expanded;
    // Each run of lines between two directives is expanded with the macros defined so far.
    size_t run = 0;
    // Goes one step past the last token so that the run after the last directive is expanded too;
    // the break below then ends the loop.
    for (size_t i = 0; i <= tokens.size();)
    {
        const bool directive =
            i < tokens.size() && tokens[i].text == "#" && (i == 0 || tokens[i - 1].logical != tokens[i].logical);
        if (i < tokens.size() && !directive)
        {
            ++i;
            continue;
        }
        if (!expansion.Expand(tokens, run, i, expanded, true))
        {
            problem = expansion.problem;
            return false;
        }
        if (i == tokens.size())
            break;
        // A directive reaches as far as its logical line, continued lines included.
        size_t end = i;
        while (end < tokens.size() && tokens[end].logical == tokens[i].logical)
            ++end;
        if (i + 2 < end && (tokens[i + 1].text == "define" || tokens[i + 1].text == "undef"))
        {
            const Token& name = tokens[i + 2];
            if (tokens[i + 1].text == "undef")
                expansion.macros.erase(name.text);
            else
            {
                Expansion::Macro macro;
                size_t body = i + 3;
                // A parameter list is a parenthesis right after the name.
                if (body < end && tokens[body].text == "(" && tokens[body].offset == name.offset + name.text.size())
                {
                    macro.function = true;
                    // Without a closing parenthesis body ends up past end; the comparison below
                    // catches that and leaves the macro's body empty.
                    for (++body; body < end && tokens[body].text != ")"; ++body)
                        if (tokens[body].text != ",")
                            macro.parameters.push_back(tokens[body].text);
                    ++body;
                }
                if (body < end)
                    macro.body.assign(tokens.begin() + static_cast<std::ptrdiff_t>(body),
                                      tokens.begin() + static_cast<std::ptrdiff_t>(end));
                expansion.macros[name.text] = std::move(macro);
            }
        }
        // The next run starts after the directive, whose own tokens are neither expanded nor
        // counted.
        i = run = end;
    }

    // Every operator is a level of the expression's tree, and so is every parenthesis.
    uint64_t operators = 0;
    int depth = 0;
    // Operators are counted up to the next semicolon or brace, so a = b + c * d; makes three and
    // the next statement starts from 0. The depth is carried on across statements, and a closing
    // parenthesis too many leaves it at 0.
    for (const Token& token : expanded)
    {
        const std::string_view t = token.text;
        if (t == ";" || t == "{" || t == "}")
            operators = 0;
        else if (t == "(" || t == "[")
            ++depth;
        else if ((t == ")" || t == "]") && depth > 0)
            --depth;
        else if (IsOperator(t))
            ++operators;
        if (operators > MOST_OPERATORS_IN_A_STATEMENT)
        {
            problem = "line " + std::to_string(token.line) + ": a statement of more than " +
                      std::to_string(MOST_OPERATORS_IN_A_STATEMENT) + " operators, the most a stage may have";
            return false;
        }
        if (depth > DEEPEST_PARENTHESES)
        {
            problem = "line " + std::to_string(token.line) + ": parentheses nest more than " +
                      std::to_string(DEEPEST_PARENTHESES) + " deep, the most a stage may have";
            return false;
        }
    }
    return true;
}

// Pushes a level for each brace and each body of a loop or branch. In "for (;;) for (;;) { x; }"
// the first body is pushed as false and the second as true, two levels; the semicolon stops at the
// brace, and the closing brace takes off both.
bool ShaderSizeCheck::CheckNesting(const std::string& source, int limit, std::string& problem)
{
    // Braces in a macro's definition need not pair up there, so directives are blanked before
    // levels are counted. Comments go first, so that a # behind one is still the first character
    // of its line.
    const std::string text = WithoutPreprocessorLines(WithoutComments(source));
    // One entry per level open at this point: true for braces, false for a body without them,
    // which the end of its statement closes.
    std::vector<bool> open;
    long line = 1;
    auto enter = [&](bool braces, long at)
    {
        // Pushed before the comparison, so a depth equal to limit is still allowed and the size in
        // the message includes the new level.
        open.push_back(braces);
        if (static_cast<long>(open.size()) <= limit)
            return true;
        problem = "line " + std::to_string(at) + ": blocks and loops nest " + std::to_string(open.size()) +
                  " deep, more than the " + std::to_string(limit) + " a stage may have";
        return false;
    };
    // A statement ends every body without braces that it completes.
    auto endStatement = [&]
    {
        // Stops at the nearest brace: in if (a) for (;;) x; the one semicolon ends both bodies but
        // not the block around them.
        while (!open.empty() && !open.back())
            open.pop_back();
    };
    auto skipBlanks = [&](size_t at)
    {
        // Line breaks passed here are not seen by the main loop again, so they have to be counted
        // now.
        for (; at < text.size() && std::isspace(static_cast<unsigned char>(text[at])); ++at)
            if (text[at] == '\n')
                ++line;
        return at;
    };

    for (size_t i = 0; i < text.size();)
    {
        const char c = text[i];
        if (IsWordCharacter(c))
        {
            size_t end = i;
            // The whole word is taken, so a name that merely contains a keyword, such as format,
            // does not match.
            while (end < text.size() && IsWordCharacter(text[end]))
                ++end;
            const std::string word = text.substr(i, end - i);
            i = end;
            // An else if (b) with a block is two levels, one for the else and one for the if, and
            // the closing brace ends both. The while after a do block enters a level as well,
            // which its semicolon closes.
            const bool withHeader = word == "for" || word == "while" || word == "if";
            if (!withHeader && word != "do" && word != "else")
                continue;
            const long keywordLine = line;
            size_t at = skipBlanks(i);
            if (withHeader && at < text.size() && text[at] == '(')
            {
                // The header, with the semicolons of a for.
                int parentheses = 0;
                // Read here so that the semicolons of for (i = 0; i < n; ++i) do not reach the
                // main loop, where they would end the bodies around it. Counting parentheses finds
                // the one that closes the header, past any inner pairs.
                for (; at < text.size(); ++at)
                {
                    if (text[at] == '\n')
                        ++line;
                    else if (text[at] == '(')
                        ++parentheses;
                    else if (text[at] == ')' && --parentheses == 0)
                        break;
                }
                at = skipBlanks(at + 1);
            }
            const bool braces = at < text.size() && text[at] == '{';
            if (!enter(braces, braces ? line : keywordLine))
                return false;
            // The brace has been entered already and is stepped over, or it would count twice. A
            // body without one is left to the main loop, where a further keyword adds its own
            // level.
            i = braces ? at + 1 : at;
            continue;
        }
        if (c == '\n')
        {
            ++line;
        }
        else if (c == '{')
        {
            // Function bodies, structs and bare blocks come here, so the statements of a function
            // already stand at level 1.
            if (!enter(true, line))
                return false;
        }
        else if (c == '}')
        {
            // Bodies without braces that no semicolon has ended are dropped first, so that the pop
            // below takes off this brace's own level. A closing brace too many finds nothing to
            // pop.
            endStatement();
            if (!open.empty())
                open.pop_back();
            // The block was the statement of the bodies around it.
            endStatement();
        }
        else if (c == ';')
        {
            endStatement();
        }
        ++i;
    }
    return true;
}

} // namespace tav
