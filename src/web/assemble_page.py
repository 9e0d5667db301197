"""Puts masumekuri.html together: the shell with the style, the sample puzzles and the
module's script (which holds the WebAssembly and the page's own script) put in its
places, and a Content-Security-Policy that lets exactly that style and that script run
and forbids every connection."""
import argparse
import base64
import hashlib
import json
import os

parser = argparse.ArgumentParser()
parser.add_argument("--shell", required=True)
parser.add_argument("--style", required=True)
parser.add_argument("--module", required=True)
parser.add_argument("--output", required=True)
parser.add_argument("samples", nargs="*")
arguments = parser.parse_args()


def read(path):
    with open(path, encoding="utf-8") as file:
        return file.read()


def source_hash(text):
    digest = hashlib.sha256(text.encode("utf-8")).digest()
    return "'sha256-" + base64.b64encode(digest).decode("ascii") + "'"


style = read(arguments.style)
script = read(arguments.module) + "\nstartMasumekuri();\n"
samples = {os.path.basename(path): read(path) for path in sorted(arguments.samples)}
# Data, never run; "<" escaped so that no sample can end the element.
samples_json = json.dumps(samples, ensure_ascii=False).replace("<", "\\u003c")
for text, element in ((style, "</style"), (script, "</script")):
    if element in text.lower():
        raise SystemExit(f"{element} inside the page's own {element[2:]}")

policy = "; ".join([
    "default-src 'none'",
    f"script-src {source_hash(script)} 'wasm-unsafe-eval'",
    f"style-src {source_hash(style)}",
    "base-uri 'none'",
    "form-action 'none'",
])
page = read(arguments.shell)
for name, value in (("@POLICY@", policy), ("@STYLE@", style), ("@SAMPLES@", samples_json),
                    ("@SCRIPT@", script)):
    if page.count(name) != 1:
        raise SystemExit(f"{arguments.shell}: {name} must stand exactly once")
    head, tail = page.split(name)
    page = head + value + tail
with open(arguments.output, "w", encoding="utf-8") as file:
    file.write(page)
