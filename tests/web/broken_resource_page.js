// The page of a game whose form resource is broken: one clear message on the page and the
// same one in the console, no board, and nothing else reported.
// Usage: node broken_resource_page.js PAGE_FOLDER SERVER_SCRIPT CHROMIUM
'use strict';
const { spawn } = require('child_process');
const readline = require('readline');

const SKIP = 77;
let puppeteer;
try {
  puppeteer = require('puppeteer-core');
} catch (error) {
  console.log('SKIP: puppeteer-core is not installed (scripts/test installs it with npm ci in tests/e2e/web)');
  process.exit(SKIP);
}

function fail(message) {
  console.error('FAIL: ' + message);
  process.exitCode = 1;
}

async function main([folder, serverScript, chromium]) {
  const server = spawn('python3', [serverScript, folder, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const address = await new Promise((resolve, reject) => {
    readline.createInterface({ input: server.stdout }).once('line', resolve);
    server.once('exit', () => reject(new Error('the page server ended')));
  });
  const browser = await puppeteer.launch({ executablePath: chromium, headless: 'new', defaultViewport: null,
    args: ['--no-sandbox', '--no-first-run'] });
  try {
    const page = await browser.newPage();
    const said = [];
    page.on('console', (message) => said.push(message.type() + ': ' + message.text()));
    page.on('pageerror', (error) => said.push('pageerror: ' + error.message));
    await page.goto(address, { waitUntil: 'load' });
    await page.waitForSelector('#fault:not([hidden])', { timeout: 20000 });
    // Anything more the page would report comes within the same start-up.
    await new Promise((resolve) => setTimeout(resolve, 500));
    const shown = await page.$eval('#fault-text', (element) => element.textContent);
    const expected = /^Glintorb cannot run: the window cannot be built from its form resource: .*Sparkle/;
    if (!expected.test(shown)) fail('the page says: ' + JSON.stringify(shown));
    const gameShown = await page.$eval('#game', (element) => !element.hidden);
    if (gameShown) fail('the game is shown beside the fault');
    const endedShown = await page.$eval('#ended', (element) => !element.hidden);
    if (endedShown) fail('the ended panel is shown as well');
    const errors = said.filter((line) => !line.startsWith('warning:'));
    const message = shown.replace(/^Glintorb cannot run: /, '');
    if (errors.length !== 1 || errors[0] !== 'error: Glintorb: ' + message)
      fail('the console says: ' + JSON.stringify(said));
  } finally {
    await browser.close();
    server.kill();
  }
}

main(process.argv.slice(2)).catch((error) => {
  fail(error.stack || String(error));
});
