// Values put into statements as string literals.

#include "db/mysql_binding.h"
#include "db/sql.h"

// Escapes with the connected client when it is ready; if there is no handle, no ready client or a
// failed escape, it falls through to the local loop below. The result is always wrapped in single
// quotes.
std::string SqlQuote(const TSQL& sql, const std::string& value) {
    TMySqlBinding& my = MySqlClient();
    std::string out = "'";
    if (sql.Handle && my.Status() == TMySqlBinding::Ready) {
        // Sized for the worst case the client call allows: every byte escaped to two bytes, plus
        // the terminating zero.
        std::string buffer(value.size() * 2 + 1, '\0');
        const unsigned long n = my.mysql_real_escape_string(
            sql.Handle, buffer.data(), value.data(), static_cast<unsigned long>(value.size()));
        // A result of (unsigned long)-1 marks a failed escape, so the value is escaped by the loop
        // below instead.
        if (n != static_cast<unsigned long>(-1)) {
            // n counts the escaped bytes without the terminator, so resize trims the unused zeros
            // at the end of the buffer.
            buffer.resize(n);
            return out + buffer + "'";
        }
    }
    // No connection: the escaping of a single-byte character set.
    for (const char c : value) {
        switch (c) {
        case '\0':
            out += "\\0";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\'':
            out += "\\'";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\032':
            out += "\\Z";
            break;
        default:
            out += c;
        }
    }
    return out + "'";
}
