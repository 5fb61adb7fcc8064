// The pattern maker's garment drawings in Debian's chromium: every view of
// each garment drawn in colour, plain, with each part outlined and with
// each measurement active, saved whole for looking at; nothing cut or
// covered, no number that is not one in any path, and every drawing's
// textures its own. The same for each pattern-maker screen record with a
// drawing (garment-records-page.tsx): its card, its parts, its numbers and
// a right sleeve coloured apart where it has sleeves.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join, resolve } from "node:path";
import { serveScratchPage, startBrowser } from "./support/browser.mjs";
import { layoutFaults } from "./support/layout-check.mjs";

const PAGE = resolve(import.meta.dirname, "support/garment-drawings-page.tsx");
const RECORDS_PAGE = resolve(import.meta.dirname, "support/garment-records-page.tsx");
const SHOTS = resolve(import.meta.dirname, "../../build/screenshots");
let server;
let records;
let chrome;

before(async () => {
  server = await serveScratchPage(`import ${JSON.stringify(PAGE)};\n`);
  records = await serveScratchPage(`import ${JSON.stringify(RECORDS_PAGE)};\n`);
  chrome = await startBrowser();
  mkdirSync(SHOTS, { recursive: true });
});

after(async () => {
  await chrome?.close();
  await server?.close();
  await records?.close();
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
  ["beanie", 5],
  ["beanieFoldedDomed", 5],
  ["slouchy", 5],
  ["earflap", 6],
  ["scarf", 5],
  ["infinity", 5],
  ["wrap", 5],
  ...["kids", "womens", "mens"].flatMap((shape) => [
    [`ponchoRectangle-${shape}`, 8],
    [`ponchoCircle-${shape}`, 9],
  ]),
  ["pantsAdult", 13],
  ["pantsKids", 12],
  ["skirtWomens", 14],
  ["skirtTiered", 14],
  ["dressWomens", 28],
  ["dressBell", 28],
  ["dressGirls", 28],
  ["overallsAdult", 24],
  ["overallsKids", 24],
]) {
  test(`${garment}: every drawing is whole, finite and keeps its own textures`, () =>
    drawingsWhole(`${server.url}/?garment=${garment}`, tiles, `garment-drawings-${garment}.png`));
}

// Each screen record with a drawing: its card, each part outlined, each number active, and a right sleeve
// coloured apart, in every view of the record.
for (const [engineId, tiles] of [
  ["varsity-jacket-mens", 31],
  ["varsity-jacket-womens", 37],
  ["pullover-sweater-mens", 13],
  ["varsity-jacket-kids", 18],
  ["pullover-sweater-kids", 14],
  ["cardigan-mens", 14],
  ["beanie-hat", 4],
  ["slouchy-hat", 4],
  ["earflap-hat", 5],
  ["scarf", 6],
  ["infinity", 7],
  ["wrap", 6],
  ...["two-rectangle", "circular"].flatMap((kind) =>
    ["kids", "womens", "mens"].map((shape) => [`poncho-${kind}-${shape}`, 8]),
  ),
  ["lounge-pants-adult", 11],
  ["lounge-pants-kids", 11],
  ["skirt-womens", 11],
  ["skirt-girls", 11],
  ["fit-flare-dress-womens", 27],
  ["fit-flare-dress-girls", 25],
  ["overalls-adult", 21],
  ["overalls-kids", 21],
  ["zip-hood-hoodie", 41],
]) {
  test(`the ${engineId} record: every drawing is whole, finite and keeps its own textures`, () =>
    drawingsWhole(`${records.url}/?record=${engineId}`, tiles, `garment-records-${engineId}.png`));
}

/** Opens `url`, waits for its `tiles` drawings and holds them whole, finite and keeping their own textures. */
async function drawingsWhole(url, tiles, shot) {
  const page = await chrome.browser.newPage({ viewport: { width: 1280, height: 800 } });
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(url);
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
  await page.screenshot({ path: join(SHOTS, shot), fullPage: true });
  assert.deepEqual(errors, []);
  await page.close();
}
