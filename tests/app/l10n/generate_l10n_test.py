"""Bad tables fail with a message that points at the line; good ones generate."""

import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

GENERATOR = os.environ.get("MW_L10N_GENERATOR",
                           str(Path(__file__).parents[3] / "app/l10n/generate_l10n.py"))

MESSAGE = ('{"key": "sharedPorts", "args": {"count": "count"}, '
           '"en": {"one": "1 port", "other": "{count} ports"}, '
           '"ar": {"one": "x", "other": "{count} y"}}')


class GeneratorTest(unittest.TestCase):
    def run_generator(self, table, name="share_flow.jsonl"):
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            (root / name).write_text(table, encoding="utf-8")
            result = subprocess.run(
                [sys.executable, GENERATOR, "--table", str(root / name), "--out", str(root / "gen")],
                capture_output=True, text=True)
            outputs = {p.name: p.read_text(encoding="utf-8") for p in (root / "gen").glob("*")} \
                if (root / "gen").exists() else {}
            return result, outputs

    def test_one_table_is_one_class_in_both_languages(self):
        result, out = self.run_generator(
            '# comment\n\n["signIn", "Sign in", "تسجيل الدخول"]\n' + MESSAGE + "\n")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(sorted(out), ["share_flow_texts.cpp", "share_flow_texts.h"])
        header, source = out["share_flow_texts.h"], out["share_flow_texts.cpp"]
        self.assertIn("class ShareFlowTexts final : public QObject", header)
        self.assertIn("Q_PROPERTY(QString signIn READ signIn NOTIFY changed)", header)
        self.assertIn("Q_INVOKABLE QString sharedPorts(int count) const;", header)
        self.assertIn('QStringLiteral("Sign in")', source)
        self.assertIn('QStringLiteral("تسجيل الدخول")', source)
        self.assertIn("PluralLanguage::arabic", source)

    def test_bad_tables_are_refused(self):
        cases = {
            "duplicate key": ('["ok", "A", "ب"]\n\n["ok", "B", "ج"]\n',
                              "share_flow.jsonl:3: key 'ok' already defined at"),
            "missing Arabic": ('["ok", "A"]\n', "share_flow.jsonl:1: expected"),
            "empty Arabic": ('["ok", "A", " "]\n', "ok Arabic"),
            "not JSON": ('["ok", "A", "B",]\n', "share_flow.jsonl:1: not a JSON"),
            "reserved key": ('["objectName", "A", "B"]\n', "reserved"),
            "a member of the class": ('["changed", "A", "B"]\n', "reserved"),
            "unknown placeholder": (MESSAGE.replace("{count} ports", "{n} ports"),
                                    "unknown placeholder {n}"),
            "no other form": (MESSAGE.replace(', "other": "{count} y"', ""),
                              "needs an \"other\" form"),
            "language missing": (MESSAGE.replace(', "ar": {"one": "x", "other": "{count} y"}', ""),
                                 "sharedPorts ar: missing text"),
        }
        for label, (table, expected) in cases.items():
            with self.subTest(label):
                result, out = self.run_generator(table)
                self.assertEqual(result.returncode, 1)
                self.assertIn(expected, result.stderr)
                self.assertEqual(out, {})


if __name__ == "__main__":
    unittest.main()
