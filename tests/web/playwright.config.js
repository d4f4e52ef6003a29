// The page's tests: Debian's chromium, headless, no browser downloaded.
// scripts/test-web.sh sets the paths of the page, the tool and the form.
const { defineConfig } = require('@playwright/test');
const path = require('path');

const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;

module.exports = defineConfig({
    testDir: __dirname,
    outputDir: path.join(__dirname, 'results'),
    workers: 2,
    fullyParallel: true,
    forbidOnly: true,
    reporter: [['list']],
    timeout: 15000,
    expect: { timeout: 3000 },
    use: {
        browserName: 'chromium',
        headless: true,
        // The window's form measures 537 x 388.
        viewport: { width: 560, height: 420 },
        launchOptions: {
            executablePath: '/usr/bin/chromium',
            // As root chromium starts only without its sandbox.
            args: asRoot ? ['--no-sandbox'] : [],
            env: { ...process.env, FONTCONFIG_FILE: path.join(__dirname, 'fonts.conf') },
        },
    },
});
