/*
 * Checks how an error becomes the sentence a user reads, in English and Arabic. A table pairs a
 * code, a server message and a locale with the expected text; each row is wrapped in an
 * ApiException and passed to describeError(). Two plain tests cover the rest: errors that are no
 * ApiException, and a sweep of codes through describeErrorCode(). The locale goes in with every
 * call, so the tests share no state and run in any order.
 */
#include "ui/describe_error.h"

#include "core/data/api_exception.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Makes the pointer without a throw and catch. Both strings are decoded as UTF-8, so a row may
// hold a message in Arabic.
std::exception_ptr api(const char* code, const char* message) {
  return std::make_exception_ptr(ApiException(QString::fromUtf8(code), QString::fromUtf8(message)));
}

// One row of the table. The pointers refer to string literals, so a row can be copied freely and
// owns nothing. An empty message stands for a server that gave none; it must not be null, since
// PrintTo() reads its first character.
struct Case {
  const char* code;
  const char* message;
  const char* locale;
  const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// A row then prints as, for example, "forbidden/en/with_message", which tells it from
// "forbidden/en/no_message".
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.code << "/" << c.locale << (*c.message ? "/with_message" : "/no_message");
}

class DescribeErrorTable : public testing::TestWithParam<Case> {};

TEST_P(DescribeErrorTable, PicksTheSentence) {
  const Case& c = GetParam();
  // Both sides are UTF-8 here, so curly quotes and Arabic letters must match byte for byte.
  EXPECT_EQ(describeError(api(c.code, c.message), QString::fromLatin1(c.locale)).toStdString(),
            c.expected);
}

// No name generator is given, so GoogleTest numbers the cases by position and a row put in the
// middle shifts the numbers after it. The Arabic https_port row expects its address between U+2066
// and U+2069, a left-to-right isolate and its end; these invisible characters count in the
// comparison.
INSTANTIATE_TEST_SUITE_P(
    Codes, DescribeErrorTable,
    testing::Values(
        // Fixed sentences ignore the server's message.
        Case{"network", "connection refused", "en",
             "Can’t reach the server. Check the address and your connection."},
        Case{"network", "", "ar", "تعذّر الوصول إلى الخادم. تحقّق من العنوان ومن اتصالك."},
        Case{"daemon_missing", "pipe", "en", "The Marrowin background service isn’t running."},
        Case{"google_unsupported", "", "en",
             "Google sign-in isn’t available in the web app yet. Use the desktop or mobile app."},
        // A refused certificate names its fault; a scheme its port does not
        // speak says which one it speaks.
        Case{"certificate_expired", "The certificate has expired", "en",
             "The server’s certificate isn’t trusted: it has expired."},
        Case{"certificate_expired", "", "ar", "شهادة الخادم غير موثوقة: انتهت صلاحيتها."},
        Case{"certificate_wrong_name", "The host name did not match", "en",
             "The server’s certificate isn’t trusted: it was issued for another name."},
        Case{"certificate_wrong_name", "", "ar",
             "شهادة الخادم غير موثوقة: صدرت لاسم غير اسم هذا الخادم."},
        Case{"certificate_unknown_issuer", "", "en",
             "The server’s certificate isn’t trusted: this PC doesn’t know who issued it."},
        Case{"certificate_unknown_issuer", "", "ar",
             "شهادة الخادم غير موثوقة: الجهة التي أصدرتها غير معروفة لهذا الحاسوب."},
        Case{"certificate_untrusted", "The certificate has been revoked", "en",
             "The server’s certificate isn’t trusted."},
        Case{"not_https", "", "en",
             "The server answered in plain HTTP, not HTTPS. Check the address and its port."},
        Case{"not_https", "", "ar",
             "ردّ الخادم باتصال HTTP غير مشفّر وليس HTTPS. تحقّق من العنوان ومن رقم المنفذ."},
        Case{"https_port", "", "en",
             "This port expects HTTPS. Use an address that starts with https://."},
        Case{"https_port", "", "ar",
             "هذا المنفذ يتطلّب HTTPS. استخدم عنواناً يبدأ بـ \u2066https://\u2069"},
        // Message-first codes.
        Case{"forbidden", "Only the owner may do this.", "en", "Only the owner may do this."},
        Case{"forbidden", "", "en", "You’re not allowed to do that."},
        Case{"not_found", "", "ar", "لم يعد هذا موجوداً."},
        Case{"conflict", "", "en", "That conflicts with something that already exists."},
        // Unknown codes.
        Case{"bad_request", "Name is too long.", "en", "Name is too long."},
        Case{"bad_request", "", "en", "Something went wrong"},
        Case{"bad_request", "", "ar", "حدث خطأ ما"},
        // Comparison is exact: no prefix or case folding.
        Case{"Network", "", "en", "Something went wrong"},
        Case{"network_x", "", "en", "Something went wrong"},
        // The app's one language rule: Arabic for Arabic, English for the rest.
        Case{"timeout", "", "fr", "The server took too long to answer."},
        Case{"timeout", "", "ar_EG", "استغرق الخادم وقتاً طويلاً للرد."},
        Case{"timeout", "", "en_GB", "The server took too long to answer."}));

TEST(DescribeError, AnythingElseIsTheGeneralSentence) {
  // The exception's own text, "bad format", must not reach the user.
  EXPECT_EQ(describeError(std::make_exception_ptr(std::runtime_error("bad format")),
                          QStringLiteral("en")),
            QStringLiteral("Something went wrong"));
  // An int does not derive from std::exception, so a handler for that type alone would let it
  // through.
  EXPECT_EQ(describeError(std::make_exception_ptr(42), QStringLiteral("ar")),
            QStringLiteral("حدث خطأ ما"));
  // Rethrowing a null exception_ptr is undefined, so null has to be told apart before any rethrow.
  EXPECT_EQ(describeError(nullptr, QStringLiteral("en")), QStringLiteral("Something went wrong"));
}

TEST(DescribeError, EveryEnglishFixedSentenceEndsWithAFullStop) {
  // The list is kept by hand: a new code is checked here only once it is added. Each check carries
  // the code in its output, and a failed one does not stop the loop.
  for (const char* code : {"network",
                           "timeout",
                           "unauthorized",
                           "google_cancelled",
                           "google_timeout",
                           "google_browser",
                           "google_disabled",
                           "google_unverified",
                           "google_domain",
                           "google_failed",
                           "google_unsupported",
                           "invalid_code",
                           "email_in_use",
                           "google_linked_elsewhere",
                           "google_already_linked",
                           "google_only",
                           "this_device_unknown",
                           "setup_code_required",
                           "daemon_missing",
                           "service_failed",
                           "forbidden",
                           "not_found",
                           "conflict"}) {
    // With an empty message, codes such as "forbidden" that prefer the server's words give their
    // own sentence.
    const QString en = describeErrorCode(QString::fromLatin1(code), {}, QStringLiteral("en"));
    const QString ar = describeErrorCode(QString::fromLatin1(code), {}, QStringLiteral("ar"));
    EXPECT_TRUE(en.endsWith(QLatin1Char('.'))) << code;
    // Equal texts would mean that Arabic fell back to English.
    EXPECT_NE(en, ar) << code;
    EXPECT_NE(en, QStringLiteral("Something went wrong")) << code;
  }
}

}  // namespace
