/*
 * Checks the English and Arabic texts from count and name arguments to the finished sentence, and
 * then how a language is picked. Lookup by locale code throws for a language without texts, while
 * resolveLocaleCode and AppLanguage fall back to English. SampleTexts::of reads one fixed
 * language, whereas the object from SampleTexts::create follows the shared
 * AppLanguage::instance(). That instance outlives a test, so a test that changes it has to reset
 * it.
 */
#include "l10n/app_localizations.h"

#include <gtest/gtest.h>

#include <QMetaObject>
#include <QSignalSpy>
#include <stdexcept>

#include "l10n/app_language.h"
#include "l10n/app_localizations_delegate.h"
#include "l10n/gen/sample_texts.h"
#include "l10n/language_code.h"

namespace {

// First strong isolate: the text after it takes its direction from its own first strong letter and
// does not affect the sentence around it.
const QString kFsi = QStringLiteral("\u2068");
// Ends the nearest open isolate, along with any override or embedding started inside it.
const QString kPdi = QStringLiteral("\u2069");

const AppLocalizations& en() {
  return lookupAppLocalizations(QStringLiteral("en"));
}
const AppLocalizations& ar() {
  return lookupAppLocalizations(QStringLiteral("ar"));
}

// A count and the full sentence expected for it, in UTF-8, which is why the tests compare through
// QString::fromUtf8.
struct CountCase {
  int count;
  const char* text;
};

// From 3 on, the last two digits decide: 103 ends in 03 and reads like 3, 111 ends in 11 and reads
// like 11, and 100 to 102 take the general form. The texts for 1 and 2 apply to exactly those
// counts and contain no digit, so 101 and 102 must not pick them.
TEST(AppLocalizationsPlural, ArabicSubnetSummaryWalksEveryCategory) {
  const CountCase cases[] = {
      {0, "R · لم يُعثر على أجهزة"},  {1, "R · عُثر على جهاز واحد"},   {2, "R · عُثر على جهازين"},
      {3, "R · عُثر على 3 أجهزة"},    {10, "R · عُثر على 10 أجهزة"},   {11, "R · عُثر على 11 جهازاً"},
      {99, "R · عُثر على 99 جهازاً"},  {100, "R · عُثر على 100 جهاز"},  {101, "R · عُثر على 101 جهاز"},
      {102, "R · عُثر على 102 جهاز"}, {103, "R · عُثر على 103 أجهزة"}, {111, "R · عُثر على 111 جهازاً"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SampleTexts::of(ar()).subnetSummary(QStringLiteral("R"), c.count),
              QString::fromUtf8(c.text))
        << c.count;
  }
}

// This message has no text of its own for zero, so 0 gets the same noun form as 100, with the
// digit shown.
TEST(AppLocalizationsPlural, ArabicWithoutZeroFormUsesOtherForZero) {
  const CountCase cases[] = {
      {0, "0 لاعب"},    {1, "لاعب واحد"}, {2, "لاعبان"},     {3, "3 لاعبين"},   {10, "10 لاعبين"},
      {11, "11 لاعباً"}, {99, "99 لاعباً"}, {100, "100 لاعب"}, {101, "101 لاعب"}, {102, "102 لاعب"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SampleTexts::of(ar()).playersShort(c.count), QString::fromUtf8(c.text)) << c.count;
  }
}

// Only exactly 1 is singular in English, so 101 takes the plural. The subnet message has a special
// zero sentence in Arabic but not in English, where 0 is simply printed as a count.
TEST(AppLocalizationsPlural, EnglishZeroIsOtherWithTheCount) {
  const CountCase cases[] = {{0, "0 ports"}, {1, "1 port"}, {2, "2 ports"}, {101, "101 ports"}};
  for (const auto& c : cases) {
    EXPECT_EQ(SampleTexts::of(en()).sharedPorts(c.count), QString::fromUtf8(c.text)) << c.count;
  }
  EXPECT_EQ(SampleTexts::of(en()).subnetSummary(QStringLiteral("10.0.0.0/24"), 0),
            "10.0.0.0/24 · 0 devices found");
  EXPECT_EQ(SampleTexts::of(en()).agoDays(1), "1 day ago");
  EXPECT_EQ(SampleTexts::of(en()).agoDays(2), "2 days ago");
}

// The count selects only the middle of the sentence; the fixed text before and after it is the
// same for every count. For perAppSummary(2) that is "2 apps routed" followed by " · the rest
// direct".
TEST(AppLocalizationsPlural, PrefixFormAndSuffixAreJoined) {
  EXPECT_EQ(SampleTexts::of(en()).perAppSummary(2), "2 apps routed · the rest direct");
  EXPECT_EQ(SampleTexts::of(ar()).perAppSummary(1),
            QString::fromUtf8("تطبيق واحد موجّه · الباقي مباشر"));
  EXPECT_EQ(SampleTexts::of(en()).endsInHoursLong(1), "ends in 1 hour");
  EXPECT_EQ(SampleTexts::of(ar()).agoDays(2), QString::fromUtf8("منذ يومين"));
  EXPECT_EQ(SampleTexts::of(ar()).inDays(5), QString::fromUtf8("بعد 5 أيام"));
}

// The isolate marks go around the name alone, wherever the sentence puts it: at the start, in the
// middle or at the end. Mind the argument order: sendShares takes the count first, the other
// messages here take the name first.
TEST(AppLocalizationsNames, OtherUsersNamesAreIsolatedInBothLanguages) {
  const QString name = QStringLiteral("Sam");
  EXPECT_EQ(SampleTexts::of(en()).sendShares(3, name), "Send 3 shares to " + kFsi + "Sam" + kPdi);
  EXPECT_EQ(SampleTexts::of(en()).ntfShareBundle(name, 1),
            kFsi + "Sam" + kPdi + " shared 1 thing with you");
  EXPECT_EQ(SampleTexts::of(en()).summaryTitle(name, 2),
            kFsi + "Sam" + kPdi + " will get 2 things");
  EXPECT_EQ(SampleTexts::of(ar()).bundleTitle(name, 2),
            QString::fromUtf8("شارك ") + kFsi + "Sam" + kPdi + QString::fromUtf8(" معك شيئين"));
  EXPECT_EQ(SampleTexts::of(ar()).sendShares(2, name),
            QString::fromUtf8("إرسال مشاركتين إلى ") + kFsi + "Sam" + kPdi);
}

TEST(AppLocalizationsNames, DirectionControlsInANameStayInsideItsIsolate) {
  // A stray pop would close the isolate early and let the override that
  // follows it reorder the rest of the sentence.
  const QString hostile = QStringLiteral("a\u2069\u202Eb");
  // The stray U+2069 is removed, but the override U+202E may stay, because the closing mark after
  // "b" ends its effect.
  EXPECT_EQ(SampleTexts::of(en()).ntfShareBundle(hostile, 2),
            kFsi + QStringLiteral("a\u202Eb") + kPdi + " shared 2 things with you");
  // An isolate the name opens is closed before the sentence goes on.
  EXPECT_EQ(SampleTexts::of(en()).sendShares(1, QStringLiteral("\u2067x")),
            "Send 1 share to " + kFsi + QStringLiteral("\u2067x") + kPdi + kPdi);
  // An empty name gets no isolate marks at all.
  EXPECT_EQ(SampleTexts::of(en()).sendShares(1, QString()), "Send 1 share to ");
}

// Case, separator and region do not matter, only the language does. An unknown language is an
// error here, not a fallback to English.
TEST(AppLocalizationsLookup, ResolvesLanguageCodesAndRejectsOthers) {
  EXPECT_EQ(lookupAppLocalizations(QStringLiteral("ar_EG")).localeName(), "ar");
  EXPECT_EQ(lookupAppLocalizations(QStringLiteral("AR-sa")).localeName(), "ar");
  EXPECT_EQ(lookupAppLocalizations(QStringLiteral("en_US")).localeName(), "en");
  EXPECT_EQ(lookupAppLocalizations(QLocale(QLocale::Arabic, QLocale::Morocco)).localeName(), "ar");
  // Comparing addresses shows that there is one shared table per language, so references to it can
  // be kept and compared.
  EXPECT_EQ(&lookupAppLocalizations(QStringLiteral("ar")),
            &lookupAppLocalizations(QLocale("ar_EG")));
  // Caught by hand instead of with EXPECT_THROW because the message must also name the rejected
  // code.
  try {
    lookupAppLocalizations(QStringLiteral("fr_FR"));
    FAIL() << "expected an error";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("fr_FR"), std::string::npos) << e.what();
  }
  EXPECT_THROW(lookupAppLocalizations(QStringLiteral("iw")), std::invalid_argument);
}

// An empty choice means the system locale decides. A choice that is set wins even when it has no
// texts: "iw" on an Arabic system gives English, not Arabic.
TEST(AppLocalizationsLookup, SystemOrChosenLanguageDecides) {
  const QLocale arabicSystem(QLocale::Arabic, QLocale::Egypt);
  const QLocale germanSystem(QLocale::German, QLocale::Germany);
  EXPECT_EQ(resolveLocaleCode(QString(), arabicSystem), "ar");
  EXPECT_EQ(resolveLocaleCode(QString(), germanSystem), "en");
  EXPECT_EQ(resolveLocaleCode(QStringLiteral("ar"), germanSystem), "ar");
  EXPECT_EQ(resolveLocaleCode(QStringLiteral("en"), arabicSystem), "en");
  // The deprecated Hebrew code becomes "he" before the test, so English.
  EXPECT_EQ(canonicalLanguageCode(QStringLiteral("iw")), "he");
  EXPECT_EQ(resolveLocaleCode(QStringLiteral("iw"), arabicSystem), "en");
  EXPECT_EQ(resolveLocaleCode(QString(), QLocale::c()), "en");

  const AppLocalizationsDelegate delegate;
  EXPECT_TRUE(delegate.isSupported(QLocale(QLocale::Arabic, QLocale::Jordan)));
  EXPECT_TRUE(delegate.isSupported(QLocale(QLocale::English, QLocale::India)));
  EXPECT_FALSE(delegate.isSupported(QLocale(QLocale::Hebrew)));
  EXPECT_EQ(delegate.load(QLocale(QLocale::Arabic)).localeName(), "ar");
  EXPECT_FALSE(delegate.shouldReload());
}

// Each row runs the same inputs through AppLanguage, which knows the system locale, and through
// appLanguageCode, which sees only the choice.
TEST(AppLanguage, OneRuleForSystemLocalesSavedChoicesAndOldCodes) {
  struct Case {
    const char* what;
    QLocale system;
    const char* chosen;
    const char* code;
  } cases[] = {
      {"Arabic system", QLocale(QLocale::Arabic, QLocale::Egypt), "", "ar"},
      {"Arabic system, Saudi", QLocale(QLocale::Arabic, QLocale::SaudiArabia), "", "ar"},
      {"English system", QLocale(QLocale::English, QLocale::UnitedStates), "", "en"},
      {"German system", QLocale(QLocale::German, QLocale::Germany), "", "en"},
      {"Hebrew system", QLocale(QLocale::Hebrew, QLocale::Israel), "", "en"},
      {"C locale", QLocale::c(), "", "en"},
      {"saved Arabic over German", QLocale(QLocale::German), "ar", "ar"},
      {"saved ar_EG over English", QLocale(QLocale::English), "ar_EG", "ar"},
      {"saved AR-jo, any case and separator", QLocale(QLocale::English), "AR-jo", "ar"},
      {"saved English over Arabic", QLocale(QLocale::Arabic), "en", "en"},
      {"saved French over Arabic", QLocale(QLocale::Arabic), "fr", "en"},
      {"deprecated iw is Hebrew", QLocale(QLocale::Arabic), "iw", "en"},
      {"deprecated in is Indonesian", QLocale(QLocale::Arabic), "in_ID", "en"},
      {"blank choice follows the system", QLocale(QLocale::Arabic), "  ", "ar"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AppLanguage language(c.system);
    language.setChosenCode(QString::fromUtf8(c.chosen));
    EXPECT_EQ(language.code(), QLatin1String(c.code));
    EXPECT_EQ(language.rtl(), language.code() == QLatin1String("ar"));
    // Without a system locale to follow, a blank choice gives "en" here. The row with two spaces
    // on an Arabic system thus expects "ar" from AppLanguage but "en" from this function.
    EXPECT_EQ(appLanguageCode(QString::fromUtf8(c.chosen)),
              *c.chosen && QByteArray(c.chosen).trimmed().size() ? QLatin1String(c.code)
                                                                 : QLatin1String("en"));
  }
}

// The changed signal reports a new resulting code, not every call to a setter.
TEST(AppLanguage, FollowsTheSystemUntilALanguageIsChosen) {
  AppLanguage language(QLocale(QLocale::Arabic, QLocale::Egypt));
  QSignalSpy spy(&language, &AppLanguage::changed);
  EXPECT_EQ(language.code(), "ar");

  language.setChosenCode(QStringLiteral("en"));
  EXPECT_EQ(language.code(), "en");
  // "en_GB" still resolves to "en", so the count stays at 1.
  language.setChosenCode(QStringLiteral("en_GB"));
  EXPECT_EQ(spy.count(), 1);

  language.setChosenCode(QString());
  EXPECT_EQ(language.code(), "ar");
  EXPECT_EQ(spy.count(), 2);
  // The system locale matters again only because the choice was cleared above; with a choice set,
  // the code would not move.
  language.setSystemLocale(QLocale(QLocale::German));
  EXPECT_EQ(language.code(), "en");
  EXPECT_EQ(spy.count(), 3);
}

TEST(AppLanguage, ViewsReadATableThatFollowsTheLanguage) {
  // Views read plain texts as properties and call the messages with arguments.
  AppLanguage* language = AppLanguage::instance();
  // Set explicitly, since the shared instance could otherwise follow the machine's own locale.
  language->setChosenCode(QStringLiteral("en"));
  QObject* texts = SampleTexts::create(nullptr, nullptr);
  EXPECT_EQ(texts->property("cancel").toString(), "Cancel");
  QString text;
  // Calls the message by name through the meta-object, as a view does, so it fails if the method
  // is not invokable or its signature differs.
  ASSERT_TRUE(
      QMetaObject::invokeMethod(texts, "friendsCount", Q_RETURN_ARG(QString, text), Q_ARG(int, 4)));
  EXPECT_EQ(text, "4 friends");

  // The string form of the signal is needed because texts is known here only as a QObject.
  QSignalSpy spy(texts, SIGNAL(changed()));
  language->setChosenCode(QStringLiteral("ar"));
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(texts->property("cancel").toString(), QString::fromUtf8("إلغاء"));
  // A language's own set never moves.
  EXPECT_EQ(SampleTexts::of(en()).cancel(), "Cancel");
  // Puts the shared instance back, so the Arabic choice does not last into later tests in the same
  // process.
  language->reset();
}

}  // namespace
