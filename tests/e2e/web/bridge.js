// Drives one Debian Chromium for the Python browser tests: one JSON request per line on
// standard input, one JSON answer per line on standard output. Starts no browser download.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const readline = require('readline');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

const WATCH_SCRIPT = fs.readFileSync(path.join(__dirname, 'watch.js'), 'utf8');

function option(name, fallback) {
  const index = process.argv.indexOf(`--${name}`);
  return index >= 0 ? process.argv[index + 1] : fallback;
}

// The flags every run uses: nothing that talks to the network behind the page's back.
function chromiumArguments(ratio, profile, headed, appUrl) {
  const flags = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-default-browser-check', '--window-size=1024,768',
    `--force-device-scale-factor=${ratio}`, `--user-data-dir=${profile}`];
  if (!headed) flags.unshift('--headless');
  // Chromium's sandbox cannot start as root; anyone else keeps it.
  if (process.getuid?.() === 0) flags.push('--no-sandbox');
  flags.push(appUrl ? `--app=${appUrl}` : 'about:blank');
  return flags;
}

// Chromium's screenshots are PNGs, 8 bits per channel with row filters: undone here to RGB.
function pngToRgb(data) {
  let offset = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const chunks = [];
  while (offset < data.length) {
    const length = data.readUInt32BE(offset);
    const kind = data.toString('latin1', offset + 4, offset + 8);
    const body = data.subarray(offset + 8, offset + 8 + length);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('unexpected PNG depth or interlace');
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error(`unexpected PNG colour type ${body[9]}`);
    } else if (kind === 'IDAT') {
      chunks.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(chunks));
  const stride = width * channels;
  const previous = Buffer.alloc(stride);
  const row = Buffer.alloc(stride);
  const rgb = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const left = i >= channels ? row[i - channels] : 0;
      const up = previous[i];
      const upLeft = i >= channels ? previous[i - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left);
        const pb = Math.abs(p - up);
        const pc = Math.abs(p - upLeft);
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      row[i] = (line[i] + predicted) & 0xff;
    }
    for (let x = 0; x < width; x++) {
      rgb[3 * (y * width + x)] = row[x * channels];
      rgb[3 * (y * width + x) + 1] = row[x * channels + 1];
      rgb[3 * (y * width + x) + 2] = row[x * channels + 2];
    }
    row.copy(previous);
  }
  return { width, height, rgb: rgb.toString('base64') };
}

// Key names as the Linux tests write them (xdotool's) to puppeteer's.
const KEY_NAMES = {
  left: 'ArrowLeft', right: 'ArrowRight', up: 'ArrowUp', down: 'ArrowDown', space: ' ', return: 'Enter',
  escape: 'Escape', tab: 'Tab', ctrl: 'Control', shift: 'Shift', alt: 'Alt',
};

function keyName(name) {
  const known = KEY_NAMES[name.toLowerCase()];
  if (known) return known;
  return name.length === 1 ? name : name.replace(/^f(\d+)$/i, 'F$1');
}

class Browser {
  constructor() {
    this.events = [];
  }

  async start({ ratio, headed, appUrl, hashing = true, browser = 'chromium', firefox }) {
    this.hashing = hashing;
    if (firefox) browser = 'firefox';
    this.profile = fs.mkdtempSync(path.join(os.tmpdir(), `glintorb-${browser}-`));
    // Debian's Firefox instead: its own device pixel ratio stands in for page zoom.
    if (browser === 'firefox') return this.startFirefox({ ratio, headed, firefox });
    this.browser = await puppeteer.launch({
      executablePath: option('chromium', '/usr/bin/chromium'),
      ignoreDefaultArgs: true,
      args: chromiumArguments(ratio, this.profile, headed, appUrl),
      defaultViewport: null,
      pipe: true,
      headless: !headed,
      handleSIGINT: false,
      handleSIGTERM: false,
      handleSIGHUP: false,
    });
    this.browser.on('targetcreated', (target) => this.targetCreated(target));
    // An app window's page may come a moment after the browser.
    const target = await this.browser.waitForTarget((candidate) => candidate.type() === 'page', { timeout: 30000 });
    this.page = await target.page();
    await this.watch(this.page);
    return { version: await this.browser.version() };
  }

  // Debian's Firefox ESR, driven over WebDriver BiDi: no driver program, nothing downloaded.
  async startFirefox({ ratio, headed, firefox }) {
    this.browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: firefox || option('firefox', '/usr/bin/firefox-esr'),
      headless: !headed,
      userDataDir: this.profile,
      args: ['--width=1024', '--height=768'],
      extraPrefsFirefox: { 'layout.css.devPixelsPerPx': String(ratio), 'browser.shell.checkDefaultBrowser': false },
      handleSIGINT: false,
      handleSIGTERM: false,
      handleSIGHUP: false,
    });
    const pages = await this.browser.pages();
    this.page = pages[0] || await this.browser.newPage();
    await this.watch(this.page);
    return { version: await this.browser.version() };
  }

  async watch(page) {
    if (!this.hashing) await page.evaluateOnNewDocument('window.__glintorbWatchHashing = false;');
    await page.evaluateOnNewDocument(WATCH_SCRIPT);
    page.on('console', (message) => this.events.push({ kind: 'console', type: message.type(), text: message.text() }));
    page.on('pageerror', (error) => this.events.push({ kind: 'pageerror', text: String(error) }));
    page.on('request', (request) => this.events.push({ kind: 'request', url: request.url() }));
    page.on('requestfailed', (request) =>
      this.events.push({ kind: 'requestfailed', url: request.url(), text: request.failure()?.errorText }));
  }

  // Service workers fetch on their own: their requests count as the page's.
  async targetCreated(target) {
    this.events.push({ kind: 'target', type: target.type(), url: target.url() });
    if (target.type() !== 'service_worker') return;
    const worker = await target.worker().catch(() => null);
    const session = worker && worker.client;
    if (!session) return;
    session.on('Network.requestWillBeSent', (event) =>
      this.events.push({ kind: 'request', url: event.request.url, from: 'service worker' }));
    await session.send('Network.enable').catch(() => {});
  }

  async open({ url }) {
    await this.page.goto(url, { waitUntil: 'load' });
    return { url: this.page.url() };
  }

  async reload() {
    await this.page.reload({ waitUntil: 'load' });
    return {};
  }

  async evaluate({ expression }) {
    return { value: await this.page.evaluate(expression) };
  }

  async keys({ keys, delay = 0 }) {
    for (const key of keys) {
      const parts = key.split('+').map(keyName);
      const main = parts.pop();
      for (const modifier of parts) await this.page.keyboard.down(modifier);
      await this.page.keyboard.press(main);
      for (const modifier of parts.reverse()) await this.page.keyboard.up(modifier);
      if (delay) await new Promise((resolve) => setTimeout(resolve, delay));
    }
    return {};
  }

  async keydown({ key }) {
    await this.page.keyboard.down(keyName(key));
    return {};
  }

  async keyup({ key }) {
    await this.page.keyboard.up(keyName(key));
    return {};
  }

  async click({ selector, x, y }) {
    if (selector) {
      const element = await this.page.$(selector);
      if (!element) throw new Error(`no element matches ${selector}`);
      const box = await element.boundingBox();
      if (!box) throw new Error(`${selector} is not shown`);
      x = box.x + (x ?? box.width / 2);
      y = box.y + (y ?? box.height / 2);
    }
    await this.page.mouse.click(x, y);
    return {};
  }

  // What the screen shows of a rectangle in CSS pixels, in device pixels.
  async shot({ x, y, width, height }) {
    const data = await this.page.screenshot({ type: 'png', clip: { x, y, width, height }, captureBeyondViewport: false });
    return pngToRgb(Buffer.from(data));
  }

  // A phone or tablet in Chromium's device emulation: its screen, scale and touch input.
  async emulate({ width, height, scale, mobile = true, touch = true }) {
    await this.page.emulate({
      viewport: { width, height, deviceScaleFactor: scale, isMobile: mobile, hasTouch: touch, isLandscape: width > height },
      userAgent: await this.browser.userAgent(),
    });
    return {};
  }

  // The web app manifest as Chromium reads it, with the faults it found in it.
  async appManifest() {
    const session = await this.page.createCDPSession();
    const { url, errors, data } = await session.send('Page.getAppManifest');
    await session.detach();
    return { url, errors, data };
  }

  // A script run before the page's own in every document from now on.
  async addInitScript({ source }) {
    await this.page.evaluateOnNewDocument(source);
    return {};
  }

  // Touch input as a finger gives it, in CSS pixels: a sequence of steps, each a touch
  // start, move, end or cancel with its points, a pause, or a key; sent one after the other.
  async touches({ steps }) {
    const session = this.touchSession || (this.touchSession = await this.page.createCDPSession());
    for (const step of steps) {
      if (step.pause) await new Promise((resolve) => setTimeout(resolve, step.pause));
      else if (step.key) await this.page.keyboard.press(keyName(step.key));
      else if (step.tap) await this.page.touchscreen.tap(step.tap[0], step.tap[1]);
      else {
        await session.send('Input.dispatchTouchEvent', {
          type: step.type,
          touchPoints: (step.points || []).map(([x, y], id) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 })),
        });
      }
    }
    return {};
  }

  async takeEvents() {
    const events = this.events;
    this.events = [];
    return { events };
  }

  async pageCount() {
    const pages = await this.browser.pages();
    return { count: pages.length, urls: pages.map((page) => page.url()) };
  }

  async close() {
    if (this.browser) await this.browser.close().catch(() => {});
    if (this.profile) fs.rmSync(this.profile, { recursive: true, force: true });
    return {};
  }
}

async function main() {
  const browser = new Browser();
  const lines = readline.createInterface({ input: process.stdin });
  const answer = (reply) => process.stdout.write(JSON.stringify(reply) + '\n');
  for await (const line of lines) {
    if (!line.trim()) continue;
    const request = JSON.parse(line);
    const handler = browser[request.command];
    try {
      if (typeof handler !== 'function' || request.command === 'constructor') throw new Error(`unknown command ${request.command}`);
      answer({ id: request.id, result: await handler.call(browser, request.arguments || {}) });
    } catch (error) {
      answer({ id: request.id, error: String(error && error.stack ? error.stack : error) });
    }
    if (request.command === 'close') break;
  }
  await browser.close();
  process.exit(0);
}

main();
