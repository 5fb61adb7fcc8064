// The pattern maker's garment drawings in Debian's chromium: every view of
// each garment drawn in colour, plain, with each part outlined and with
// each measurement active, saved whole for looking at; nothing cut or
// covered, no number that is not one in any path, and every drawing's
// textures its own.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join, resolve } from "node:path";
import { serveScratchPage, startBrowser } from "./support/browser.mjs";
import { layoutFaults } from "./support/layout-check.mjs";

const PAGE = resolve(import.meta.dirname, "support/garment-drawings-page.tsx");
const SHOTS = resolve(import.meta.dirname, "../../build/screenshots");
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

for (const [garment, tiles] of [
  ["pullover", 13],
  ["cardigan", 14],
  ["womensJacket", 36],
  ["kidsPullover", 14],
  ["kidsPulloverEnvelope", 14],
  ["kidsJacket", 17],
  ["mensJacket", 32],
  ["hoodie", 42],
  ["hoodieHoodUp", 42],
]) {
  test(`${garment}: every drawing is whole, finite and keeps its own textures`, async () => {
    const page = await chrome.browser.newPage({ viewport: { width: 1280, height: 800 } });
    const errors = [];
    page.on("pageerror", (error) => errors.push(error.message));
    await page.goto(`${server.url}/?garment=${garment}`);
    await page.waitForFunction((count) => document.querySelectorAll("[data-tile] svg").length === count, tiles);
    const report = await page.evaluate(() => {
      const svgs = [...document.querySelectorAll("[data-tile] svg")];
      const notFinite = [...document.querySelectorAll("path")]
        .map((p) => p.getAttribute("d") ?? "")
        .filter((d) => /NaN|Infinity/.test(d)).length;
      const borrowed = svgs.flatMap((svg) => {
        const own = new Set([...svg.querySelectorAll("pattern")].map((p) => p.id));
        return [...svg.querySelectorAll("[fill^='url(']")]
          .map((e) => e.getAttribute("fill").slice(5, -1))
          .filter((id) => !own.has(id));
      });
      const patternIds = [...document.querySelectorAll("pattern")].map((p) => p.id);
      const empty = svgs.filter((svg) => svg.getBoundingClientRect().width < 100).length;
      return { notFinite, borrowed, duplicates: patternIds.length - new Set(patternIds).size, empty };
    });
    assert.deepEqual(report, { notFinite: 0, borrowed: [], duplicates: 0, empty: 0 });
    assert.deepEqual(await page.evaluate(layoutFaults), []);
    await page.screenshot({ path: join(SHOTS, `garment-drawings-${garment}.png`), fullPage: true });
    assert.deepEqual(errors, []);
    await page.close();
  });
}
