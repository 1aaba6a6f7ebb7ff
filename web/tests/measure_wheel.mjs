// Figures of the explorer under the wheel in headless Chromium, printed
// as a table; not a test. KOCH_SITE=build/web/site node web/tests/measure_wheel.mjs
// For presets 1, 2, 7 and 8 at 1280 x 800, at device scale 1 and 2:
//  - from one wheel step to the first changed pixels (the preview) and
//    to the first picture of the engine;
//  - during 2 s of wheel steps every 16 ms, the longest wait between two
//    pictures of the engine, and how many came;
//  - from the last step to the full frame.
import {launch, new_page, serve, wait_data} from './support.mjs';

const server = await serve();
const browser = await launch();

// Records when the canvas is moved (a preview) or drawn (the engine).
function instrument() {
    window.marks = [];
    new MutationObserver(() => window.marks.push([performance.now(), 'moved']))
        .observe(document.getElementById('explore'), {attributes: true, attributeFilter: ['style']});
    const original = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
        const result = original.apply(this, args);
        if (this.canvas.id === 'explore' || this.canvas.id === 'coarse')
            window.marks.push([performance.now(), this.canvas.id]);
        return result;
    };
}

const wheel = (page) => page.evaluate(() => {
    const canvas = document.getElementById('explore');
    const box = canvas.getBoundingClientRect();
    canvas.dispatchEvent(new WheelEvent('wheel', {deltaY: -40, clientX: box.width / 2, clientY: box.height / 2,
                                                  bubbles: true, cancelable: true}));
    return performance.now();
});

console.log('preset, scale: step -> preview, -> engine picture | 2 s zoom: pictures, longest gap | last step -> full, ms');
for (const scale of [1, 2]) {
    for (const preset of [1, 2, 7, 8]) {
        const page = await new_page(browser, 1280, 800);
        await page.setViewport({width: 1280, height: 800, deviceScaleFactor: scale});
        await page.goto(`${server.url}#mode=explore&p=${preset}`);
        await wait_data(page, 'explore', 'ready', '1');
        await page.evaluate(instrument);
        const t0 = await wheel(page);
        await page.waitForFunction(() => window.marks.some(([, kind]) => kind !== 'moved'), {timeout: 30000});
        const first = await page.evaluate(() => window.marks);
        const preview = first.find(([, k]) => k === 'moved')?.[0] - t0;
        const engine = first.find(([, k]) => k !== 'moved')[0] - t0;
        await wait_data(page, 'explore', 'ready', '1');
        await page.evaluate(() => { window.marks = []; });
        const start = await page.evaluate(() => performance.now());
        let last = start;
        while (last - start < 2000) {
            last = await wheel(page);
            await new Promise((resolve) => setTimeout(resolve, 16));
        }
        await wait_data(page, 'explore', 'ready', '1', 60000);
        const marks = await page.evaluate(() => window.marks);
        const pictures = marks.filter(([t, k]) => k !== 'moved' && t <= last).map(([t]) => t);
        let gap = 0, previous = start;
        for (const t of pictures) {
            gap = Math.max(gap, t - previous);
            previous = t;
        }
        gap = Math.max(gap, last - previous);
        const full = marks.filter(([, k]) => k === 'explore').at(-1)[0] - last;
        console.log(`${preset}, ${scale}: ${preview?.toFixed(0)}, ${engine.toFixed(0)} | ${pictures.length}, ` +
                    `${gap.toFixed(0)} | ${full.toFixed(0)}`);
        await page.close();
    }
}
await browser.close();
server.close();
