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
// each stage is put up: the time of the canvas's last putImageData when
// its data-stage changes. Taken at the call itself, it does not move
// with the observer's delay on a busy machine.
async function open_viewer(k) {
    const page = await new_page(browser);
    await page.evaluateOnNewDocument(() => {
        window.stage_times = [];
        let put_at = NaN;
        const put = CanvasRenderingContext2D.prototype.putImageData;
        CanvasRenderingContext2D.prototype.putImageData = function (...args) {
            put_at = performance.now();
            return put.apply(this, args);
        };
        new MutationObserver((changes) => {
            for (const change of changes)
                window.stage_times.push([Number(change.target.dataset.stage), put_at]);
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

// [stage, time] of each stage put up since the last restart (stage 0).
function run_times(page) {
    return page.evaluate(() => {
        const times = window.stage_times;
        const start = times.findLastIndex(([stage]) => stage === 0);
        return times.slice(start + 1);
    });
}

describe('holds', () => {
    // Stage 1 stays 1000 ms, later stages 500 ms, counted from the moment
    // the stage is put up. The page's timer never fires early; the bounds
    // allow for a loaded machine above, and catch a hold missed, shortened
    // or doubled. The accuracy
    // itself is measured by web/tests/measure.mjs.
    for (const k of [1, 2]) {
        test(`preset ${k}`, async () => {
            const page = await open_viewer(k);
            await wait_data(page, 'viewer', 'done', '1');
            const times = await run_times(page);
            assert.deepEqual(times.map(([stage]) => stage), Array.from({length: limits[k]}, (_, i) => i + 1));
            for (let i = 1; i < times.length; ++i) {
                const hold = times[i][1] - times[i - 1][1];
                const wanted = times[i - 1][0] === 1 ? 1000 : 500;
                assert.ok(hold >= wanted - 20 && hold <= wanted + 250,
                          `stage ${times[i - 1][0]} held ${hold.toFixed(1)} ms, not ${wanted}`);
            }
            check_clean(page);
            await page.close();
        });
    }
});

describe('keys', () => {
    test('1-8 switch the curve and restart it; the hash follows', async () => {
        const page = await open_viewer(1);
        await wait_data(page, 'viewer', 'stage', '1');
        for (const k of [3, 8, 1, 5, 2, 7, 4, 6]) {
            await page.keyboard.press(String(k));
            await wait_data(page, 'viewer', 'preset', String(k));
            await wait_data(page, 'viewer', 'stage', '1');
            assert.equal(await page.evaluate(() => location.hash), `#p=${k}`);
        }
        check_clean(page);
        await page.close();
    });

    test('another key restarts the current curve; arrows do nothing', async () => {
        const page = await open_viewer(6);
        await wait_data(page, 'viewer', 'stage', '3');
        await page.keyboard.press('x');
        await wait_data(page, 'viewer', 'stage', '2');
        const times = await run_times(page);
        assert.deepEqual(times.map(([stage]) => stage).slice(0, 2), [1, 2], 'started again at stage 1');
        assert.equal(await page.$eval('#viewer', (c) => c.dataset.preset), '6');
        const before = (await page.evaluate(() => window.stage_times.length));
        await page.keyboard.press('ArrowLeft');
        await wait_data(page, 'viewer', 'stage', '3');
        const after = await page.evaluate(() => window.stage_times.slice(-2).map(([stage]) => stage));
        assert.deepEqual(after, [2, 3], 'the arrow key did not restart');
        assert.ok((await page.evaluate(() => window.stage_times.length)) === before + 1);
        check_clean(page);
        await page.close();
    });

    for (const key of ['Escape', 'q', 'Q']) {
        test(`${key} stops at the current stage`, async () => {
            const page = await open_viewer(7);
            await wait_data(page, 'viewer', 'stage', '2');
            await page.keyboard.press(key);
            const stage = await page.$eval('#viewer', (c) => c.dataset.stage);
            await new Promise((resolve) => setTimeout(resolve, 1200));  // two holds and more
            assert.equal(await page.$eval('#viewer', (c) => c.dataset.stage), stage);
            assert.equal(await page.$eval('#viewer', (c) => c.dataset.done), '0');
            await page.keyboard.press('r');  // and a key starts it again
            await wait_data(page, 'viewer', 'stage', '2');
            check_clean(page);
            await page.close();
        });
    }
});
