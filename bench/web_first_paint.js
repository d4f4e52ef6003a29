// The page's first paint with the model ready, against the floor: the same
// page without the WebAssembly module and its glue, which draws the same form
// and is ready as soon as its own script has run. Both open from file:// in
// headless chromium, taking turns, ROUNDS times each; prints the medians, the
// ratio page / floor and the file's size.
//   node bench/web_first_paint.js PAGE [ROUNDS]
const { chromium } = require('playwright-core');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { pathToFileURL } = require('url');

const [pagePath, roundsText = '20'] = process.argv.slice(2);
const rounds = Number(roundsText);
const html = fs.readFileSync(pagePath, 'utf8');

// Marks the time of the first frame drawn once the page says it is ready.
const probe = `<script>
new MutationObserver((_, observer) => {
    if (document.documentElement.dataset.modelReady === undefined) return;
    observer.disconnect();
    requestAnimationFrame(() => requestAnimationFrame(() => { window.painted = performance.now(); }));
}).observe(document.documentElement, { attributes: true });
</script>`;
const measured = html.replace('<head>', `<head>${probe}`);
// The module's script: emscripten's glue with the module inlined.
const moduleAt = measured.indexOf('data:application/octet-stream;base64,');
const glueStart = measured.lastIndexOf('<script', moduleAt);
const glueEnd = measured.indexOf('</script>', moduleAt) + '</script>'.length;
if (moduleAt < 0 || glueStart < 0 || glueEnd < glueStart) throw new Error(`${pagePath}: no module script found`);
const floor = (measured.slice(0, glueStart) + measured.slice(glueEnd)).replace('</body>',
    "<script>document.documentElement.dataset.modelReady = '';</script>\n</body>");

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'travix-bench-'));
const files = { page: path.join(folder, 'page.html'), floor: path.join(folder, 'floor.html') };
fs.writeFileSync(files.page, measured);
fs.writeFileSync(files.floor, floor);

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

(async () => {
    const asRoot = process.getuid && process.getuid() === 0;
    const browser = await chromium.launch({ executablePath: '/usr/bin/chromium',
        args: asRoot ? ['--no-sandbox'] : [] });
    const times = { page: [], floor: [] };
    for (let round = 0; round < rounds + 1; ++round) {
        for (const kind of ['page', 'floor']) {
            // A fresh context each time: no cache carries over.
            const context = await browser.newContext();
            const tab = await context.newPage();
            await tab.goto(pathToFileURL(files[kind]).href);
            const painted = await tab.waitForFunction(() => window.painted).then((h) => h.jsonValue());
            // The first round warms the browser up and is not counted.
            if (round > 0) times[kind].push(painted);
            await context.close();
        }
    }
    await browser.close();
    fs.rmSync(folder, { recursive: true });
    const page = median(times.page);
    const floorTime = median(times.floor);
    console.log(`first paint, median of ${rounds}: page ${page.toFixed(1)} ms, ` +
        `floor ${floorTime.toFixed(1)} ms, ratio ${(page / floorTime).toFixed(2)}`);
    console.log(`file: ${fs.statSync(pagePath).size} bytes`);
})();
