// Lines of a chosen width, smooth or not, and a transparent background:
// the page draws what koch-render draws for the same link, and its
// controls write the link.
import {describe, test} from 'node:test';
import assert from 'node:assert/strict';
import {check_clean, wait_data} from './support.mjs';
import {assert_matches_render, expect_refused, open_explorer, test_links_match_render, use_browser}
    from './explorer_support.mjs';

use_browser();

describe('line width and smooth lines', () => {
    test_links_match_render([
        '#mode=explore&curve=dragon&lw=3&aa=1',
        '#mode=explore&p=1&z=1&d=5&lw=2.5',
        '#mode=explore&curve=gosper&c=0.31,-0.2&z=20&d=pixel&pal=viridis&lw=1.5&aa=1',
    ]);

    test('the width and smooth controls set the link and the picture', async () => {
        const page = await open_explorer('#mode=explore&curve=levy');
        await page.$eval('#line-width', (e) => {
            e.value = '4';
            e.dispatchEvent(new Event('change'));
        });
        await page.waitForFunction(() => location.hash.includes('lw=4'));
        await page.click('#smooth');
        await page.waitForFunction(() => location.hash.includes('aa=1'));
        await assert_matches_render(page, 'levy 4 px wide, smooth');
        check_clean(page);
        await page.close();
    });

    test('the clear box takes the background away, and the colour pickers set the colours', async () => {
        const page = await open_explorer('#mode=explore&curve=koch');
        await page.click('#transparent');
        await page.waitForFunction(() => location.hash.includes('bg=none'));
        assert.equal(await page.$eval('#background-colour', (e) => e.disabled), true);
        await page.$eval('#line-colour', (e) => {
            e.value = '#00ff80';
            e.dispatchEvent(new Event('change'));
        });
        await page.waitForFunction(() => location.hash.includes('col=00ff80'));
        await wait_data(page, 'explore', 'ready', '1');
        // Without a background, the canvas is clear where the curve is not.
        const corner = await page.$eval('#explore', (c) => [...c.getContext('2d').getImageData(0, 0, 1, 1).data]);
        assert.equal(corner[3], 0, 'a corner far from the curve is transparent');
        check_clean(page);
        await page.close();
    });

    test('bad widths in a link give the message and the default view', async () => {
        await expect_refused(['#mode=explore&lw=0.1', '#mode=explore&lw=65', '#mode=explore&lw=wide',
                              '#mode=explore&aa=2', '#mode=explore&bg=nothing']);
    });
});
