"""Bad tables fail with a message that points at the line; good ones generate."""

import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

GENERATOR = os.environ.get("MW_L10N_GENERATOR",
                           str(Path(__file__).parents[3] / "app/l10n/generate_l10n.py"))

MESSAGES = """{
  "sharedPorts": {"args": {"count": "count"},
    "en": {"one": "1 port", "other": "{count} ports"},
    "ar": {"one": "x", "other": "{count} y"}}
}"""


class GeneratorTest(unittest.TestCase):
    def run_generator(self, texts, messages=MESSAGES):
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            paths = []
            for name, text in texts.items():
                (root / name).write_text(text, encoding="utf-8")
                paths.append(str(root / name))
            (root / "messages.json").write_text(messages, encoding="utf-8")
            result = subprocess.run(
                [sys.executable, GENERATOR, "--messages", str(root / "messages.json"),
                 "--out", str(root / "gen"), "--texts", *paths],
                capture_output=True, text=True)
            outputs = {p.name: p.read_text(encoding="utf-8") for p in (root / "gen").glob("*")} \
                if (root / "gen").exists() else {}
            return result, outputs

    def test_one_line_adds_a_text_to_both_sets(self):
        result, out = self.run_generator(
            {"a.jsonl": '# comment\n\n["signIn", "Sign in", "تسجيل الدخول"]\n'})
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("Q_PROPERTY(QString signIn READ signIn CONSTANT)",
                      out["app_localizations.h"])
        self.assertIn('QStringLiteral("Sign in")', out["app_localizations_en.cpp"])
        self.assertIn('QStringLiteral("تسجيل الدخول")', out["app_localizations_ar.cpp"])

    def test_bad_tables_are_refused(self):
        cases = {
            "duplicate key across files": (
                {"a.jsonl": '["ok", "A", "ب"]\n', "b.jsonl": '\n["ok", "B", "ج"]\n'},
                MESSAGES, "b.jsonl:2: key 'ok' already defined at"),
            "missing Arabic": ({"a.jsonl": '["ok", "A"]\n'}, MESSAGES, "a.jsonl:1: expected"),
            "empty Arabic": ({"a.jsonl": '["ok", "A", " "]\n'}, MESSAGES, "ok Arabic"),
            "not JSON": ({"a.jsonl": '["ok", "A", "B",]\n'}, MESSAGES, "a.jsonl:1: not a JSON"),
            "reserved key": ({"a.jsonl": '["objectName", "A", "B"]\n'}, MESSAGES, "reserved"),
            "unknown placeholder": (
                {}, MESSAGES.replace("{count} ports", "{n} ports"), "unknown placeholder {n}"),
            "no other form": ({}, MESSAGES.replace(', "other": "{count} y"', ""),
                              "needs an \"other\" form"),
            "language missing": ({}, MESSAGES.replace(',\n    "ar": {"one": "x", "other": "{count} y"}',
                                                      ""), "sharedPorts ar: missing text"),
        }
        for label, (texts, messages, expected) in cases.items():
            with self.subTest(label):
                result, out = self.run_generator(texts, messages)
                self.assertEqual(result.returncode, 1)
                self.assertIn(expected, result.stderr)
                self.assertEqual(out, {})


if __name__ == "__main__":
    unittest.main()
