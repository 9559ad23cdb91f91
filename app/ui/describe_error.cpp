#include "ui/describe_error.h"

#include "core/data/api_exception.h"

#include <array>

namespace {

struct Sentence {
  const char* code;
  const char* english;
  const char* arabic;
  // For these codes the server's own message, when there is one, says more
  // than the fixed sentence.
  bool messageFirst;
};

// Order matters only for readability: codes are compared by exact equality.
constexpr std::array kSentences{
    Sentence{"network", "Can’t reach the server. Check the address and your connection.",
             "تعذّر الوصول إلى الخادم. تحقّق من العنوان ومن اتصالك.", false},
    Sentence{"timeout", "The server took too long to answer.", "استغرق الخادم وقتاً طويلاً للرد.",
             false},
    Sentence{"unauthorized", "Your session ended. Sign in again.", "انتهت جلستك. سجّل الدخول مجدداً.",
             false},
    Sentence{"google_cancelled", "Google sign-in was cancelled.", "أُلغي تسجيل الدخول عبر Google.",
             false},
    Sentence{"google_timeout", "Google sign-in took too long. Try again.",
             "استغرق تسجيل الدخول عبر Google وقتًا طويلًا. حاول مجددًا.", false},
    Sentence{"google_browser", "Couldn’t open the browser.", "تعذّر فتح المتصفح.", false},
    Sentence{"google_disabled", "This server doesn’t have Google sign-in turned on.",
             "تسجيل الدخول عبر Google غير مفعّل على هذا الخادم.", false},
    Sentence{"google_unverified", "Google hasn’t verified this account’s email address.",
             "لم يتحقّق Google من البريد الإلكتروني لهذا الحساب.", false},
    Sentence{"google_domain", "This server only accepts Google accounts from approved domains.",
             "يقبل هذا الخادم حسابات Google من النطاقات المعتمدة فقط.", false},
    Sentence{"google_failed", "Google sign-in didn’t finish. Try again.",
             "لم يكتمل تسجيل الدخول عبر Google. حاول مجددًا.", false},
    Sentence{"google_unsupported",
             "Google sign-in isn’t available in the web app yet. Use the desktop or mobile app.",
             "تسجيل الدخول عبر Google غير متاح في نسخة الويب بعد. استخدم تطبيق الحاسوب أو الهاتف.",
             false},
    Sentence{"invalid_code", "That Google sign-in expired. Try again.",
             "انتهت صلاحية تسجيل الدخول عبر Google. حاول مجددًا.", false},
    Sentence{"email_in_use",
             "An account with this email already exists. Sign in with its password, then connect "
             "Google in Settings.",
             "يوجد حساب بهذا البريد بالفعل. سجّل الدخول بكلمة مروره، ثم اربط Google من الإعدادات.",
             false},
    Sentence{"google_linked_elsewhere",
             "This Google account is already connected to another Marrowin account.",
             "حساب Google هذا مرتبط بحساب Marrowin آخر.", false},
    Sentence{"google_already_linked",
             "Your account is already connected to a Google account. Disconnect it first.",
             "حسابك مرتبط بحساب Google بالفعل. افصله أولًا.", false},
    Sentence{"google_only", "This account has no password, so Google is its only way to sign in.",
             "لا توجد كلمة مرور لهذا الحساب، لذلك Google هو طريقة الدخول الوحيدة.", false},
    Sentence{"this_device_unknown", "Choose this device in Settings first.",
             "اختر هذا الجهاز من الإعدادات أولًا.", false},
    Sentence{"setup_code_required",
             "This server has no owner yet: enter the setup code from the server log.",
             "لا يوجد مالك لهذا الخادم بعد: أدخل رمز الإعداد من سجل الخادم.", false},
    Sentence{"daemon_missing", "The Marrowin background service isn’t running.",
             "خدمة الخلفية الخاصة بـ Marrowin لا تعمل.", false},
    Sentence{"service_failed",
             "The background service wasn’t changed (approval declined or failed).",
             "لم تتغيّر خدمة الخلفية (رُفضت الموافقة أو فشلت العملية).", false},
    Sentence{"forbidden", "You’re not allowed to do that.", "غير مسموح لك بذلك.", true},
    Sentence{"not_found", "That no longer exists.", "لم يعد هذا موجوداً.", true},
    Sentence{"conflict", "That conflicts with something that already exists.",
             "يتعارض هذا مع شيء موجود بالفعل.", true},
};

bool isEnglish(const QString& localeCode) {
  return localeCode.startsWith(QLatin1String("en"), Qt::CaseInsensitive);
}

}  // namespace

QString generalErrorSentence(const QString& localeCode) {
  return isEnglish(localeCode) ? QStringLiteral("Something went wrong")
                               : QStringLiteral("حدث خطأ ما");
}

QString describeErrorCode(const QString& code, const QString& message, const QString& localeCode) {
  for (const Sentence& s : kSentences) {
    if (code != QLatin1String(s.code)) continue;
    if (s.messageFirst && !message.isEmpty()) return message;
    return QString::fromUtf8(isEnglish(localeCode) ? s.english : s.arabic);
  }
  return message.isEmpty() ? generalErrorSentence(localeCode) : message;
}

QString describeError(const std::exception_ptr& error, const QString& localeCode) noexcept {
  try {
    try {
      if (error) std::rethrow_exception(error);
    } catch (const ApiException& e) {
      return describeErrorCode(e.code(), e.message(), localeCode);
    } catch (...) {
    }
    return generalErrorSentence(localeCode);
  } catch (...) {
    // Only an allocation failure gets here; an empty text is still safe.
    return {};
  }
}
