#!/usr/bin/python3
"""The project's README and its docs as pages the page serves itself: the
About box's link opens README.html beside index.html.

    docs_pages.py SOURCE_ROOT OUTPUT_FOLDER

Each Markdown file becomes an HTML page at the same place (README.md at the
top, docs/*.md under docs/), its links to other Markdown files pointing at
their pages, and the pictures under docs/ are copied beside them. Debian's
python3-markdown renders them."""

import pathlib
import re
import shutil
import sys

import markdown
from markdown.extensions.toc import slugify_unicode

PAGE = """<!DOCTYPE html>
<html lang="ja">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{title}</title>
<link rel="icon" type="image/png" href="{up}mokemoke.png">
<style>
body {{ max-width: 52em; margin: 2em auto; padding: 0 1em; font-family: "IPAPGothic", sans-serif; line-height: 1.6; }}
pre, code {{ background: #f4f4f4; }}
pre {{ padding: 0.5em; overflow-x: auto; }}
table {{ border-collapse: collapse; }}
th, td {{ border: 1px solid #ccc; padding: 0.2em 0.5em; }}
img {{ max-width: 100%; }}
</style>
</head>
<body>
<p><a href="{up}index.html">← もけもけ! ポルメナ光線 95</a></p>
{body}
</body>
</html>
"""

# A link to a Markdown file of the tree, with or without a fragment.
MD_LINK = re.compile(r'href="([^":#]+)\.md(#[^"]*)?"')


def page(source: pathlib.Path, root: pathlib.Path) -> str:
    text = source.read_text(encoding="utf-8")
    body = markdown.markdown(text, extensions=["tables", "fenced_code", "toc"],
                             extension_configs={"toc": {"slugify": slugify_unicode}})
    body = MD_LINK.sub(lambda m: f'href="{m.group(1)}.html{m.group(2) or ""}"', body)
    title = next((line.lstrip("# ").strip() for line in text.splitlines() if line.startswith("#")), source.stem)
    up = "../" * (len(source.relative_to(root).parts) - 1)
    return PAGE.format(title=title, up=up, body=body)


def main() -> int:
    root, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    sources = [root / "README.md", *sorted((root / "docs").glob("*.md"))]
    for source in sources:
        target = out / source.relative_to(root).with_suffix(".html")
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_text(page(source, root), encoding="utf-8")
    for picture in (root / "docs").rglob("*"):
        if picture.suffix.lower() in {".png", ".webp", ".jpg", ".svg"}:
            target = out / picture.relative_to(root)
            target.parent.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(picture, target)
    return 0


if __name__ == "__main__":
    sys.exit(main())
