// The current group: RSense, CS and VSENSE give the texts of the native tool.
const { test, expect } = require('@playwright/test');
const { actions, openPage, play, expectedCurrent, showPageOf } = require('./support');

test.describe('current', () => {
    for (const row of actions.current) {
        test(row.name, async ({ page }) => {
            await openPage(page);
            await play(page, row.actions);
            const { rms, peak } = expectedCurrent(row.current);
            await expect(page.locator('#StaticCurrentRMS')).toHaveText(rms);
            await expect(page.locator('#StaticCurrentPeak')).toHaveText(peak);
        });
    }

    test('a sense resistance of 0 empties both texts', async ({ page }) => {
        await openPage(page);
        await showPageOf(page, 'EditRSense');
        await page.locator('#EditRSense').fill('0');
        await expect(page.locator('#StaticCurrentRMS')).toHaveText('');
        await expect(page.locator('#StaticCurrentPeak')).toHaveText('');
    });
});
