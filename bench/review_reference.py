#!/usr/bin/env python3
"""The reference review collection in Python with the standard library only, doing what the
program does for a Taobao item: each page of 20 fetched with urllib (a new connection per
request), its percent escapes resolved, the JSONP argument parsed with json, every picture
fetched and written to the review's numbered folder, and a 100 ms pause after each page.
Usage: review_reference.py REVIEW_HOST ITEM_ID SELLER_ID TOKEN CA_FILE OUTPUT_FOLDER.
Prints "reviews N", "pictures P", "elapsed-ms T"."""
import json
import os
import ssl
import sys
import time
import urllib.parse
import urllib.request

host, item, seller, token, ca_file, output = sys.argv[1:7]
context = ssl.create_default_context(cafile=ca_file)


def fetch(url):
    with urllib.request.urlopen(url, context=context, timeout=30) as answer:
        return answer.read()


folder = os.path.join(output, "IMG" + item)
os.makedirs(folder, exist_ok=True)
rows, pictures, page = [], 0, 0
start = time.monotonic()
while True:
    page += 1
    stamp = f"{int(time.time() * 1000)}"
    url = (f"https://{host}/feedRateList.htm?auctionNumId={item}&userNumId={seller}&currentPageNum={page}"
           f"&pageSize=20&rateType=&orderType=sort_weight&attribute=&sku=&hasSku=false&folded=0&ua={token}"
           f"&_ksTS={stamp}_1131&callback=jsonp_tbcrate_reviews_list")
    answer = urllib.parse.unquote(fetch(url).decode("utf-8", "replace"), errors="replace")
    total = answer.split('"total":', 1)[1].split(",", 1)[0] if '"total":' in answer else "0"
    pages = int(total) // 20 + 1
    document = json.loads(answer[answer.index("(") + 1:answer.rindex(")")])
    for review in document.get("comments", []):
        rows.append([str(len(rows) + 1), review.get("content", ""), ""])
        photos = review.get("photos", [])
        if photos:
            review_folder = os.path.join(folder, f"{len(rows):03d}")
            os.makedirs(review_folder, exist_ok=True)
            for number, photo in enumerate(photos, 1):
                address = photo.get("url", "")
                with open(os.path.join(review_folder, f"{number:03d}.{address.rsplit('.', 1)[-1]}"), "wb") as file:
                    file.write(fetch("https:" + address))
                pictures += 1
        rows[-1][2] = f"有{len(photos)}图"
    time.sleep(0.1)
    if page >= pages:
        break
elapsed = (time.monotonic() - start) * 1000
print(f"reviews {len(rows)}\npictures {pictures}\nelapsed-ms {elapsed:.3f}")
