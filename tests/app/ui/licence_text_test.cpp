#include "ui/licence_text.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

using mw::ui::debianCopyrightParagraphs;
using mw::ui::licenceParagraphs;

// One input, read as UTF-8, and the exact list it must give; what also supplies the test's name.
struct PlainCase {
  const char* what;
  const char* text;
  QStringList paragraphs;
};

class LicenceParagraphs : public ::testing::TestWithParam<PlainCase> {};

TEST_P(LicenceParagraphs, ReadAsTheReaderSeesThem) {
  EXPECT_EQ(licenceParagraphs(QString::fromUtf8(GetParam().text)), GetParam().paragraphs);
}

// The cases pin where a line break ends a paragraph and where it is only wrapping. Upper case
// alone does not decide: PREAMBLE at the start of a block stands apart from the sentence below it,
// AS IS in the middle of one is joined, and a sentence wholly in capitals stays whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, LicenceParagraphs,
    ::testing::Values(
        PlainCase{"lines joined, blank lines part them",
                  "The goals of the licence are\nto stimulate development.\n\n\nSecond one.\n",
                  {"The goals of the licence are to stimulate development.", "Second one."}},
        PlainCase{"CR LF and runs of blanks",
                  "Licensed under the License.  You\r\n   may not use it.\r\n\r\nEnd.\r\n",
                  {"Licensed under the License. You may not use it.", "End."}},
        PlainCase{"rules dropped, a heading on its own",
                  "-----------\nSIL OPEN FONT LICENSE Version 1.1\n-----------\n\nPREAMBLE\n"
                  "The goals of the Open Font License (OFL)\nare these.",
                  {"SIL OPEN FONT LICENSE Version 1.1", "PREAMBLE",
                   "The goals of the Open Font License (OFL) are these."}},
        PlainCase{"an upper-case disclaimer stays one paragraph",
                  "DISCLAIMER\nTHE FONT SOFTWARE IS PROVIDED \"AS IS\", WITHOUT\nWARRANTY.\n\n"
                  "THE SOFTWARE IS PROVIDED \"AS IS\",\nWITHOUT WARRANTY OF ANY KIND.",
                  {"DISCLAIMER", "THE FONT SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY.",
                   "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND."}},
        PlainCase{"an upper-case line inside a paragraph is not a heading",
                  "Everything is granted\nAS IS\nand nothing more.",
                  {"Everything is granted AS IS and nothing more."}},
        PlainCase{"centred title lines each on their own",
                  "\n                                 Apache License\n"
                  "                           Version 2.0, January 2004\n\n"
                  "   1. Definitions.\n\n      \"License\" shall mean the terms\n"
                  "      and conditions.\n",
                  {"Apache License", "Version 2.0, January 2004", "1. Definitions.",
                   "\"License\" shall mean the terms and conditions."}},
        PlainCase{"nothing but blanks", "\n  \n\n", {}}),
    [](const auto& info) {
      // GoogleTest takes only letters, digits and underscores in a parameter name and refuses
      // duplicates, so two cases must differ in more than punctuation. The cast is needed because
      // isalnum is undefined for a negative char.
      std::string name;
      for (const char* c = info.param.what; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

// A copyright file in Debian's machine-readable format as the fonts' packages
// ship it: the header, the upstream work, a tool that is not shipped and the
// packaging.
constexpr char kCopyrightFile[] =
    R"(Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: sora
Upstream-Contact: The Sora Project Authors
Files-Excluded: docs fonts/*
 more/*
Source: https://github.com/sora-xor/sora-font

Files: *
Copyright: 2019-2020 The Sora Project Authors
           2020 Jonathan Barnbrook <jb@barnbrook.net>
           Copyright 2021 Someone Else
License: OFL-1.1
 -----------------------------------------------------------
 SIL OPEN FONT LICENSE Version 1.1 - 26 February 2007
 -----------------------------------------------------------
 .
 PREAMBLE
 The goals of the Open Font License (OFL) are to stimulate
 worldwide development.
 .
 1) Neither the Font Software nor any of its
 individual components may be sold by itself.

Files: sources/stat-table.py
Copyright: 2020 Google Sans Authors
License: Apache-2.0
 Licensed under the Apache License, Version 2.0.

Files: debian/*
Copyright: 2020-2021 A Packager <p@debian.org>
License: GPL-2+
 This package is free software.
)";

TEST(DebianCopyright, TheUpstreamWorksHoldersAndLicenceOnly) {
  EXPECT_EQ(debianCopyrightParagraphs(QString::fromUtf8(kCopyrightFile)),
            (QStringList{"Copyright © 2019-2020 The Sora Project Authors",
                         "Copyright © 2020 Jonathan Barnbrook <jb@barnbrook.net>",
                         "Copyright 2021 Someone Else",
                         "SIL OPEN FONT LICENSE Version 1.1 - 26 February 2007", "PREAMBLE",
                         "The goals of the Open Font License (OFL) are to stimulate worldwide "
                         "development.",
                         "1) Neither the Font Software nor any of its individual components may "
                         "be sold by itself."}));
  // A CR left on a line could keep the empty lines between paragraphs from being seen as empty, so
  // both line endings must give the same list.
  QString crlf = QString::fromUtf8(kCopyrightFile);
  crlf.replace(u'\n', QStringLiteral("\r\n"));
  EXPECT_EQ(debianCopyrightParagraphs(crlf),
            debianCopyrightParagraphs(QString::fromUtf8(kCopyrightFile)));
}

// Here the licence field holds just a name, and the text is found by that name in a separate
// paragraph whatever its case: Apache-2 matches apache-2. The Files field lists * second, after
// two blanks, so its patterns must be split, not compared whole. The # line is a comment and is
// skipped.
TEST(DebianCopyright, ANamedLicenceIsTakenFromItsOwnParagraphWithoutDebiansPointer) {
  const QString text = QStringLiteral(
      "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
      "Upstream-Name: JetBrains Mono\n"
      "\n"
      "Files: fonts/*  *\n"
      "Copyright: 2020 JetBrains s.r.o.\n"
      "License: Apache-2\n"
      "\n"
      "# the licences\n"
      "License: apache-2\n"
      " Licensed under the Apache License, Version 2.0 (the \"License\");\n"
      " you may not use this file except in compliance with the License.\n"
      " .\n"
      "     http://www.apache.org/licenses/LICENSE-2.0\n"
      " .\n"
      " On Debian systems, the full text of the Apache License, Version 2.0\n"
      " can be found in the file `/usr/share/common-licenses/Apache-2.0'.\n");
  EXPECT_EQ(debianCopyrightParagraphs(text),
            (QStringList{"Copyright © 2020 JetBrains s.r.o.",
                         "Licensed under the Apache License, Version 2.0 (the \"License\"); you "
                         "may not use this file except in compliance with the License.",
                         "http://www.apache.org/licenses/LICENSE-2.0"}));
}

TEST(DebianCopyright, NothingWithoutTheUpstreamWorksParagraph) {
  EXPECT_TRUE(debianCopyrightParagraphs(QStringLiteral("")).isEmpty());
  EXPECT_TRUE(debianCopyrightParagraphs(
                  QStringLiteral("Copyright (c) 2017 IBM Corp.\n\nThis Font Software is licensed "
                                 "under the SIL Open Font License, Version 1.1.\n"))
                  .isEmpty());
  EXPECT_TRUE(debianCopyrightParagraphs(
                  QStringLiteral("Files: debian/*\nCopyright: 2020 A Packager\nLicense: GPL-2+\n"
                                 " This package is free software.\n"))
                  .isEmpty());
}

}  // namespace
