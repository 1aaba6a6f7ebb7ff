// docs/page.md's pictures of the page, taken in the tests' Chromium:
// docs/images/web-viewer.png and docs/images/web-explorer.png.
// KOCH_SITE=build/web/site node web/tests/screenshots.mjs OUT_FOLDER
import {join} from 'node:path';
import {launch, new_page, serve, wait_data} from './support.mjs';

const out = process.argv[2];
const server = await serve();
const browser = await launch();

const viewer = await new_page(browser, 800, 630);
await viewer.goto(`${server.url}#p=1`);
await wait_data(viewer, 'viewer', 'done', '1');
await viewer.screenshot({path: join(out, 'web-viewer.png')});

const explorer = await new_page(browser, 900, 560);
await explorer.goto(`${server.url}#mode=explore&p=1&c=0.5,0.2&z=6&d=pixel`);
await wait_data(explorer, 'explore', 'ready', '1');
await explorer.click('#toggle-editor');
await explorer.mouse.move(0, 0);
await explorer.screenshot({path: join(out, 'web-explorer.png')});

await browser.close();
server.close();
