#!/usr/bin/env python3
"""Puts beside a cross-built Windows program what it needs to run: the QML
modules its QML imports, the Qt plugins it loads (the windows platform, the
SVG image format, the TLS backend), every DLL these and the program link (Qt's
and the mingw runtime's) and a qt.conf that points Qt at them. The cross Qt has
no deployment tool of its own, since that one is built for Windows hosts only.

  windows-deploy.py EXE QT_DIR QML_SOURCE_DIR QMLIMPORTSCANNER OBJDUMP DLL_DIR...
"""
import json
import os
import shutil
import subprocess
import sys

PLUGINS = ["platforms/qwindows.dll", "imageformats/qsvg.dll", "iconengines/qsvgicon.dll",
           "tls/qschannelbackend.dll", "tls/qcertonlybackend.dll"]


def copy(src, dst):
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    # Unchanged files keep their time, so the post-build step stays quick.
    if not os.path.exists(dst) or os.path.getmtime(src) > os.path.getmtime(dst):
        shutil.copy2(src, dst)


def qml_modules(scanner, source_dir, qml_dir):
    out = subprocess.run([scanner, "-rootPath", source_dir, "-importPath", qml_dir],
                         check=True, capture_output=True, text=True).stdout
    paths = set()
    for entry in json.loads(out):
        path = entry.get("path")
        if entry.get("type") == "module" and path and os.path.realpath(path).startswith(
                os.path.realpath(qml_dir) + os.sep):
            paths.add(os.path.realpath(path))
    return paths


def copy_module(path, qml_dir, out_qml, recurse):
    for name in os.listdir(path):
        src = os.path.join(path, name)
        rel = os.path.relpath(src, qml_dir)
        if os.path.isfile(src):
            copy(src, os.path.join(out_qml, rel))
        elif recurse or "impl" in name.lower():
            # A module's implementation modules (Dialogs' quickimpl, ...) are
            # loaded by the module itself, never imported by the app.
            copy_module(src, qml_dir, out_qml, True)


def linked_dlls(pe, objdump):
    out = subprocess.run([objdump, "-p", pe], check=True, capture_output=True, text=True).stdout
    return [line.split(":", 1)[1].strip() for line in out.splitlines()
            if line.strip().startswith("DLL Name:")]


def main():
    exe, qt_dir, source_dir, scanner, objdump = sys.argv[1:6]
    dll_dirs = [os.path.join(qt_dir, "bin")] + sys.argv[6:]
    out = os.path.dirname(os.path.abspath(exe))
    qml_dir = os.path.join(qt_dir, "qml")

    modules = qml_modules(scanner, source_dir, qml_dir)
    for path in sorted(modules):
        copy_module(path, qml_dir, os.path.join(out, "qml"), False)
    for plugin in PLUGINS:
        copy(os.path.join(qt_dir, "plugins", plugin), os.path.join(out, plugin))

    # The DLLs that the program, the plugins and the QML modules' plugins
    # link, found in Qt's bin folder and the mingw folders; the others are
    # the system's own.
    todo = [exe] + [os.path.join(root, f) for root, _, files in os.walk(out)
                    for f in files if f.endswith(".dll")]
    seen = set()
    while todo:
        for name in linked_dlls(todo.pop(), objdump):
            if name.lower() in seen:
                continue
            seen.add(name.lower())
            for d in dll_dirs:
                src = os.path.join(d, name)
                if os.path.isfile(src):
                    copy(src, os.path.join(out, name))
                    todo.append(src)
                    break

    with open(os.path.join(out, "qt.conf"), "w", encoding="utf-8") as conf:
        conf.write("[Paths]\nPrefix = .\nPlugins = .\nQmlImports = qml\n")


if __name__ == "__main__":
    main()
