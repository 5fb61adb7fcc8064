// The questions about unsaved work at the smallest window the program allows
// (960 x 640), in Debian's chromium: every footer button lies inside its
// dialog, whatever the button order of the platform.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join, resolve } from "node:path";
import { serveScratchPage, startBrowser } from "./support/browser.mjs";

const PAGE = resolve(import.meta.dirname, "support/dialog-footers-page.tsx");
const SHOTS = resolve(import.meta.dirname, "../../build/screenshots");
const SMALLEST = { width: 960, height: 640 };
let server;
let chrome;

before(async () => {
  server = await serveScratchPage(`import ${JSON.stringify(PAGE)};\n`);
  chrome = await startBrowser();
  mkdirSync(SHOTS, { recursive: true });
});

after(async () => {
  await chrome?.close();
  await server?.close();
});

for (const question of ["closeUnsaved", "saveChanges"]) {
  for (const os of ["linux", "windows"]) {
    test(`${question} on ${os}: the footer's buttons stay inside the dialog at 960 x 640`, async () => {
      const page = await chrome.browser.newPage({ viewport: SMALLEST });
      const errors = [];
      page.on("pageerror", (error) => errors.push(error.message));
      await page.goto(`${server.url}/?question=${question}&os=${os}`);
      await page.waitForSelector("[role=alertdialog] .vq-dialog__footer button");
      const { dialog, buttons } = await page.evaluate(() => {
        const box = (e) => JSON.parse(JSON.stringify(e.getBoundingClientRect()));
        const frame = document.querySelector("[role=alertdialog]");
        return {
          dialog: box(frame),
          buttons: [...frame.querySelectorAll(".vq-dialog__footer button")].map((b) => ({
            text: b.textContent,
            ...box(b),
          })),
        };
      });
      await page.screenshot({ path: join(SHOTS, `dialog-footer-${question}-${os}.png`) });
      assert.ok(buttons.length >= 3, JSON.stringify(buttons));
      assert.ok(dialog.right <= SMALLEST.width && dialog.bottom <= SMALLEST.height, JSON.stringify(dialog));
      for (const b of buttons) {
        assert.ok(
          b.left >= dialog.left && b.right <= dialog.right,
          `${b.text} reaches past the dialog: ${JSON.stringify({ b, dialog })}`,
        );
        assert.ok(
          b.top >= dialog.top && b.bottom <= dialog.bottom,
          `${b.text} lies below the dialog: ${JSON.stringify({ b, dialog })}`,
        );
      }
      assert.deepEqual(errors, []);
      await page.close();
    });
  }
}
