// The viewer mode in Chromium: its stages against koch-render's PNGs,
// the holds, and the keys.
import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';
import {assert_same_picture, canvas_pixels, check_clean, launch, new_page, render_png, serve, wait_data}
    from './support.mjs';

// Deepest stage of each preset, from the desktop viewer's table.
const limits = {1: 7, 2: 8, 3: 9, 4: 7, 5: 9, 6: 12, 7: 18, 8: 21};

let server, browser;
before(async () => {
    server = await serve();
    browser = await launch();
});
after(async () => {
    await browser?.close();
    server?.close();
});

// Opens the viewer on preset k; the page records, in page time, when
// each stage is put up (the canvas's data-stage changing).
async function open_viewer(k) {
    const page = await new_page(browser);
    await page.evaluateOnNewDocument(() => {
        window.stage_times = [];
        new MutationObserver((changes) => {
            for (const change of changes)
                window.stage_times.push([Number(change.target.dataset.stage), performance.now()]);
        }).observe(document, {subtree: true, attributes: true, attributeFilter: ['data-stage']});
    });
    await page.goto(`${server.url}#p=${k}`);
    return page;
}

describe('final stage of every preset equals koch-render -p K', () => {
    for (const k of Object.keys(limits)) {
        test(`preset ${k}`, async () => {
            const page = await open_viewer(k);
            await wait_data(page, 'viewer', 'done', '1');
            assert.equal(await page.$eval('#viewer', (c) => c.dataset.stage), String(limits[k]));
            assert.equal(await page.$eval('#viewer', (c) => c.dataset.preset), k);
            assert_same_picture(await canvas_pixels(page, 'viewer'), render_png(['-p', k]), `preset ${k}`);
            check_clean(page);
            await page.close();
        });
    }
});

describe('inner stages equal koch-render -p K -d N', () => {
    // Inner stages are on screen for 500 ms only: the animation is stopped
    // with Esc as soon as the stage is up, and the picture read then.
    for (const [k, n] of [[2, 3], [7, 10]]) {
        test(`preset ${k} stage ${n}`, async () => {
            const page = await open_viewer(k);
            await wait_data(page, 'viewer', 'stage', String(n));
            await page.keyboard.press('Escape');
            const stage = await page.$eval('#viewer', (c) => c.dataset.stage);
            assert.equal(stage, String(n), 'stopped at the stage waited for');
            assert_same_picture(await canvas_pixels(page, 'viewer'), render_png(['-p', k, '-d', n]),
                                `preset ${k} stage ${n}`);
            check_clean(page);
            await page.close();
        });
    }
});
