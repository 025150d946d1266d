/*
 * Turns the command-line parameters into a kind and its two launch texts, and reads a launch
 * argument as a whole number. ParseLaunchParameters upper-cases the first parameter, matches it
 * against the kinds table, and falls back to the free text. ArgumentNumber skips blanks, then
 * reads a sign, a base prefix and digits, using DigitValue to stop at the first character that is
 * not a digit of the base.
 */
#include "app/main/launch_params.h"

#include <climits>

#include "common/cp1250.h"

namespace {

std::string JoinWithSpaces(std::vector<std::string>::const_iterator first,
                           std::vector<std::string>::const_iterator last) {
    std::string joined;
    for (auto it = first; it != last; ++it) {
        if (it != first) joined += ' ';
        joined += *it;
    }
    return joined;
}

// Returns -1 for a character that is not a digit of `base`: 'a' gives 10, which is not below 10,
// so it is rejected in decimal.
int DigitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value < base ? value : -1;
}

} // namespace

LaunchParameters ParseLaunchParameters(const std::vector<std::string>& parameters,
                                       KindTable kinds) {
    LaunchParameters result;
    if (parameters.empty()) return result;

    result.kindText = UpperCz(parameters.front());
    // Every matching line sets the kind, so the last match wins: an empty first parameter
    // matches the lines without a keyword, of which the free text comes last.
    for (const KindEntry& entry : kinds)
        if (result.kindText == entry.keyword) result.kind = entry.kind;
    if (parameters.size() >= 2)
        result.argumentText = JoinWithSpaces(parameters.begin() + 1, parameters.end());

    // When no keyword matched, the whole command line becomes the free text, its first parameter
    // as typed rather than upper-cased, while argumentText keeps parameters 2…n.
    if (result.kind == ikNone) {
        result.kindText = JoinWithSpaces(parameters.begin(), parameters.end());
        result.kind = ikText;
    }
    return result;
}

int ArgumentNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    long long value = 0;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i], base);
        if (digit < 0) break;
        const long long next = value * base + digit;
        // The limit is INT_MAX + 1 so that "-2147483648" reads in full. With "3000000000" the
        // tenth digit would give 3000000000, so reading stops at 300000000.
        if (next > static_cast<long long>(INT_MAX) + 1) break;
        value = next;
    }
    if (negative) value = -value;
    // Only an unsigned "2147483648" gets here above the range; it becomes INT_MAX.
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(value);
}
