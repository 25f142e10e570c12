#!/usr/bin/python3
"""The preview in a real browser: headless Chromium, driven by Selenium, against `dicview serve`.

    preview_in_browser.py BIN_DIR SAMPLES_DIR [--screenshot PNG]

Converts the shipped sample (with one translation that holds HTML) with BIN_DIR/convert, serves it
on a free port, and works the page as a maker would: clicks 4 3 5 5 and compares the list with
`dicview find`, pages through the entries of key 2, opens an entry and reads its translation,
types a word on the keyboard (accented letters included), moves with the arrows and goes back with Escape, opens an entry whose
translation holds HTML and finds those characters shown as text, opens Help and About, and saves a
screenshot of the phone screen beside its keypad (to PNG, else into the scratch directory). The
browser's console must stay free of errors (a blocked inline script or style would show there).
Exit status 0 when everything holds, 1 when something does not, 77 when Chromium, its driver or
Selenium is missing (scripts/install-deps installs them). The server is stopped on every way out.
"""

import argparse
import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
HTML_TRANSLATION = "<img src=x onerror=alert(1)>"

try:
    from selenium import webdriver
    from selenium.common.exceptions import NoAlertPresentException
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:
    webdriver = None


class Failure(Exception):
    pass


def expect(condition, what):
    if not condition:
        raise Failure(what)


def die_with_parent():
    """In the server's process: end when the test's process ends, however it ends."""
    libc = ctypes.CDLL("libc.so.6", use_errno=True)
    libc.prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


def start_server(bin_dir, directory, scratch):
    server = subprocess.Popen(
        [os.path.join(bin_dir, "dicview"), "serve", directory, "--port", "0"], cwd=scratch,
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, preexec_fn=die_with_parent)
    line = server.stdout.readline()
    prefix = "Serving " + directory + " at "
    if not line.startswith(prefix):
        server.kill()
        raise Failure("dicview serve printed %r, then: %s" % (line, server.stderr.read()))
    return server, line[len(prefix):].strip()


def stop_server(server):
    if server.poll() is None:
        server.send_signal(signal.SIGTERM)
        try:
            status = server.wait(timeout=20)
        except subprocess.TimeoutExpired:
            server.kill()
            server.wait()
            raise Failure("dicview serve did not end on SIGTERM")
        expect(status == 0, "dicview serve ended with status %d on SIGTERM" % status)


def start_browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for argument in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--disable-dev-shm-usage", "--user-data-dir=" + profile, "--window-size=1000,720",
                     "--hide-scrollbars", "--force-device-scale-factor=1"):
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)


def found_words(bin_dir, directory, keys):
    found = subprocess.run([os.path.join(bin_dir, "dicview"), "find", directory, keys],
                           capture_output=True, text=True)
    return [line.split("#", 1)[0] for line in found.stdout.splitlines()]


class Page:
    def __init__(self, driver):
        self.driver = driver
        self.wait = WebDriverWait(driver, 20)

    def element(self, css):
        return self.driver.find_element(By.CSS_SELECTOR, css)

    def text(self, css):
        return self.element(css).get_attribute("textContent")

    def visible(self, css):
        return self.element(css).is_displayed()

    def until(self, condition, what):
        try:
            self.wait.until(lambda _: condition())
        except Exception:
            raise Failure("waited in vain for " + what)

    def listed(self):
        return [item.get_attribute("textContent") for item in self.driver.find_elements(By.CSS_SELECTOR, "#words li")]

    def press(self, *ids):
        for id in ids:
            self.element(id).click()

    def type(self, keys):
        self.element("body").send_keys(keys)

    def key_event(self, key):
        self.driver.execute_script(
            "document.dispatchEvent(new KeyboardEvent('keydown', {key: arguments[0], bubbles: true}))", key)

    def clear(self):
        self.press("#clear")
        self.until(lambda: self.text("#typed") == "" and self.visible("#list-view"), "the keys cleared")

    def typed_and_listed(self, keys):
        """Waits until the page shows `keys` typed and the list for them, and returns the words."""
        self.until(lambda: self.text("#typed") == keys and self.element("#words").get_attribute("data-keys") == keys,
                   "the list of " + keys)
        return self.listed()

    def all_listed(self, keys):
        """Every entry of the typed keys, page by page with the right arrow."""
        words = self.typed_and_listed(keys)
        total = int(self.element("#words").get_attribute("data-total"))
        while len(words) < total:
            offset = len(words)
            self.type(Keys.ARROW_RIGHT)
            self.until(lambda: int(self.element("#words").get_attribute("data-offset")) == offset,
                       "the page from entry %d" % offset)
            page = self.listed()
            expect(page, "an empty page at entry %d of %d" % (offset, total))
            words += page
        return words

    def selected(self):
        return self.text("#words li.selected")


def work_the_page(page, bin_dir, directory, screenshot):
    page.until(lambda: page.element("body").get_attribute("data-ready") == "true", "the page to start")
    expect(page.text('[data-key="2"] .letters').startswith("abc"), "key 2 does not show abc")
    expect(page.text('[data-key="9"] .letters') == "wxyz", "key 9 does not show wxyz")

    # Keys clicked: the list is what find prints, in its order.
    page.press('[data-key="4"]', '[data-key="3"]', '[data-key="5"]', '[data-key="5"]')
    listed = page.typed_and_listed("4355")
    expect(listed == found_words(bin_dir, directory, "4355"), "4355 lists %s" % listed)

    # Many entries: paged as a small screen, all of them in find's order.
    page.clear()
    page.press('[data-key="2"]')
    expected = found_words(bin_dir, directory, "2")
    expect(len(expected) > 16, "key 2 has too few entries to page")
    listed = page.all_listed("2")
    expect(listed == expected, "key 2 lists %d entries, find %d, or in another order" % (len(listed), len(expected)))

    # An entry opened from the list shows its translation; Escape goes back to the list.
    page.clear()
    page.press('[data-key="4"]', '[data-key="3"]', '[data-key="5"]', '[data-key="5"]')
    page.typed_and_listed("4355")
    page.press("#words li")
    page.until(lambda: page.visible("#entry-view"), "the entry to open")
    expect(page.text("#entry-word") == "hello", "the entry opened is %r" % page.text("#entry-word"))
    expect(page.text("#translation") == "привет, здравствуйте", "hello translates as %r" % page.text("#translation"))
    page.type(Keys.ESCAPE)
    page.until(lambda: page.visible("#list-view"), "Escape to go back to the list")

    # A word typed on the keyboard; letters the test's keyboard lacks come as the key events a
    # keyboard that has them sends: é through the dictionary's key table, ą through its keys.
    page.clear()
    page.type("H")
    page.key_event("é")
    page.typed_and_listed("43")
    page.type("llo")
    expect(page.typed_and_listed("43556") == found_words(bin_dir, directory, "hello"), "hello typed lists otherwise")
    page.clear()
    page.key_event("ą")
    page.typed_and_listed("2")
    page.clear()
    page.type("he")
    words = page.typed_and_listed("43")
    expect(page.selected() == words[0], "the first entry is not selected")
    page.type(Keys.ARROW_DOWN)
    page.until(lambda: page.selected() == words[1], "the arrow to move to the second entry")
    page.type(Keys.ENTER)
    page.until(lambda: page.visible("#entry-view") and page.text("#entry-word") == words[1], "Enter to open")
    page.type(Keys.ESCAPE)
    page.until(lambda: page.visible("#list-view"), "Escape to go back")
    page.type(Keys.BACKSPACE)
    page.typed_and_listed("4")

    # A translation that holds HTML shows its characters; nothing of it runs.
    page.clear()
    page.type("xsstest")
    page.typed_and_listed("9778378")
    page.type(Keys.ENTER)
    page.until(lambda: page.visible("#entry-view"), "the entry xsstest to open")
    expect(page.text("#translation") == HTML_TRANSLATION, "the translation shows %r" % page.text("#translation"))
    expect(not page.driver.find_elements(By.CSS_SELECTOR, "#translation *"), "the translation became elements")
    try:
        page.driver.switch_to.alert
        raise Failure("the translation's script ran")
    except NoAlertPresentException:
        pass
    page.type(Keys.ESCAPE)

    # Help shows the help text; About the header and the fill of the 64 word containers.
    page.press("#soft-left")
    page.until(lambda: page.visible("#help-view"), "Help to open")
    expect("English-Russian dictionary" in page.text("#help"), "Help shows %r" % page.text("#help")[:80])
    page.type(Keys.ESCAPE)
    page.press("#soft-right")
    page.until(lambda: page.visible("#about-view"), "About to open")
    expect("words307" in page.text("#about-header").replace(" ", ""), "About does not show 307 words")
    bars = page.driver.find_elements(By.CSS_SELECTOR, "#fill-chart rect.fill")
    expect(len(bars) == 64, "the chart has %d bars" % len(bars))
    page.type(Keys.ESCAPE)

    # The picture: a few keys typed, the second entry selected.
    page.clear()
    page.press('[data-key="4"]', '[data-key="3"]')
    page.typed_and_listed("43")
    page.type(Keys.ARROW_DOWN)
    page.until(lambda: page.selected() == words[1], "the selection for the picture")
    page.driver.save_screenshot(screenshot)

    errors = [entry["message"] for entry in page.driver.get_log("browser") if entry["level"] == "SEVERE"]
    expect(not errors, "the console shows errors: %s" % errors)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bin_dir")
    parser.add_argument("samples_dir")
    parser.add_argument("--screenshot")
    arguments = parser.parse_args()
    arguments.bin_dir = os.path.abspath(arguments.bin_dir)
    arguments.samples_dir = os.path.abspath(arguments.samples_dir)
    missing = [path for path in (CHROMIUM, CHROMEDRIVER) if not os.path.exists(path)]
    if webdriver is None:
        missing.append("python3-selenium")
    if missing:
        print("skipped: missing %s (scripts/install-deps installs them)" % ", ".join(missing))
        return 77
    # SIGTERM (CTest's timeout) ends the test through its cleanup.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))

    scratch = tempfile.mkdtemp(prefix="dictavo-browser-")
    server = driver = None
    try:
        with open(os.path.join(arguments.samples_dir, "en-ru.txt"), encoding="utf-8") as sample:
            text = sample.read() + "xsstest#" + HTML_TRANSLATION + "\n"
        with open(os.path.join(scratch, "dictionary.txt"), "w", encoding="utf-8") as dictionary:
            dictionary.write(text)
        # Served by a name of its own, as a maker would name it, rather than a scratch path.
        subprocess.run([os.path.join(arguments.bin_dir, "convert"), "e", "u", "English-Russian",
                        os.path.join(scratch, "dictionary.txt"), os.path.join(arguments.samples_dir, "help.txt"),
                        "en-ru"], check=True, capture_output=True, cwd=scratch)
        server, url = start_server(arguments.bin_dir, "en-ru", scratch)
        directory = os.path.join(scratch, "en-ru")
        driver = start_browser(os.path.join(scratch, "profile"))
        driver.get(url)
        screenshot = arguments.screenshot or os.path.join(scratch, "preview.png")
        work_the_page(Page(driver), arguments.bin_dir, directory, screenshot)
        if driver is not None:
            driver.quit()
            driver = None
        stop_server(server)
        print("the preview works in the browser" + (": " + screenshot if arguments.screenshot else ""))
        return 0
    except (Failure, subprocess.CalledProcessError) as failure:
        print("failed: %s" % failure)
        return 1
    finally:
        if driver is not None:
            driver.quit()
        if server is not None and server.poll() is None:
            server.kill()
            server.wait()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
