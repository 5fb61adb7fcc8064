import { readFileSync } from "node:fs";
import { describe, expect, it, vi } from "vitest";
import { helpArticles } from "./articles";
import {
  helpArticleUrl,
  helpHomeUrl,
  helpSearchUrl,
  openHelp,
  openSourceNotices,
  openSourceUrl,
  SERVICE_ORIGIN,
} from "./links";
import { HELP_LINKS_TEXT_EN } from "./text.en";

const t = (key: string) => HELP_LINKS_TEXT_EN[key] ?? key;

describe("help addresses", () => {
  it("lie on the origin the native program lets the interface open", () => {
    const cmake = readFileSync(new URL("../../../CMakeLists.txt", import.meta.url), "utf8");
    expect(cmake.match(/set\(MARROWLACE_SERVICE_ORIGIN "([^"]+)"/)?.[1]).toBe(`https://${SERVICE_ORIGIN}`);
  });
  it("encodes the trimmed query of a search", () =>
    expect(helpSearchUrl(" stitch markers ")).toBe(`${helpHomeUrl}?q=stitch%20markers`));
  it("puts an article under the help home", () => expect(helpArticleUrl("updates")).toBe(`${helpHomeUrl}/updates`));
  it("indexes 38 articles, each with its title and search words", () => {
    expect(helpArticles).toHaveLength(38);
    for (const article of helpArticles) {
      expect(HELP_LINKS_TEXT_EN[article.titleKey], article.slug).toBeTruthy();
      expect(HELP_LINKS_TEXT_EN[article.keywordsKey], article.slug).toBeTruthy();
    }
  });
});

describe("opening help", () => {
  it("tells the user when the browser cannot be reached", async () => {
    const notify = vi.fn();
    expect(await openHelp(() => Promise.reject(new Error("no browser")), t, notify)).toBe(false);
    expect(notify).toHaveBeenCalledWith("The help center could not open. Please try again.");
  });

  it.each([
    ["answers false", () => Promise.resolve(false), [openSourceUrl]],
    ["fails", () => Promise.reject(new Error("gone")), [openSourceUrl]],
    ["opens the file", () => Promise.resolve(true), []],
  ])("the notices page opens when the bundled file %s", async (_, openBundledNotices, pages) => {
    const openUrl = vi.fn(() => Promise.resolve());
    await openSourceNotices({ openBundledNotices, openUrl });
    expect(openUrl.mock.calls.map((call) => (call as unknown[])[0])).toEqual(pages);
  });

  it("a failure of the notices page too shows nothing", async () => {
    await expect(
      openSourceNotices({
        openBundledNotices: () => Promise.resolve(false),
        openUrl: () => Promise.reject(new Error("x")),
      }),
    ).resolves.toBeUndefined();
  });
});
