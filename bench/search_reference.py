#!/usr/bin/env python3
"""The reference listing in Python with the standard library only: each page fetched with
urllib (a new connection per page), its percent escapes resolved, parsed with json, and the
ten cells of every item made into a row, as the program does.
Usage: search_reference.py URL_BEFORE_PAGE_NUMBER CA_FILE PAGES. Prints "items N", "elapsed-ms T"."""
import json
import ssl
import sys
import time
import urllib.parse
import urllib.request

prefix, ca_file, pages = sys.argv[1], sys.argv[2], int(sys.argv[3])
context = ssl.create_default_context(cafile=ca_file)
rows = []
start = time.monotonic()
for page in range(1, pages + 1):
    with urllib.request.urlopen(prefix + str(page), context=context, timeout=30) as answer:
        text = answer.read().decode("utf-8", "replace")
    try:
        document = json.loads(urllib.parse.unquote(text, errors="replace"))
    except ValueError:
        continue
    for item in document.get("listItem", []):
        text_of = lambda name: str(item.get(name, ""))
        rows.append([str(len(rows) + 1), text_of("title"), text_of("sold"), text_of("commentCount") or "车位",
                     text_of("nick"), "淘宝" if text_of("isB2c") == "0" else "天猫", text_of("originalPrice"),
                     text_of("priceWap"), text_of("itemNumId"), text_of("location")])
elapsed = (time.monotonic() - start) * 1000
print(f"items {len(rows)}\nelapsed-ms {elapsed:.3f}")
