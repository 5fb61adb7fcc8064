// The built interface in Debian's chromium.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { SCREENSHOTS } from "./support/program.mjs";
import { chromiumForTests } from "./boot-support.mjs";

const chrome = chromiumForTests();

test("the interface boots on the browser preview's services and shows the start screen", async () => {
  const page = await chrome.browser.newPage({ viewport: { width: 1280, height: 800 } });
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(chrome.url + "/");
  await page.getByRole("heading", { name: "What are you making?" }).waitFor();
  await page.getByRole("button", { name: "Open a file" }).waitFor();
  mkdirSync(SCREENSHOTS, { recursive: true });
  await page.screenshot({ path: join(SCREENSHOTS, "browser-root.png") });
  assert.deepEqual(errors, []);
});
