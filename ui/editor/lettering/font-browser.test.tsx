// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import type { FontAnswer } from "../../base/services/types";
import { DEFAULT_LETTERING_SETTINGS } from "../../fonts";
import { FontMeasures } from "../../fonts/stores";
import { memoryFontStorage } from "../../fonts/stores/testing/memory-storage";
import type { EditorProps } from "../host/props";
import { okAnswer, TEST_FONT, webFontStack } from "../testing/font-stack";
import { mountEditor } from "../testing/inspector-mount";
import { stubMeasuring } from "../testing/jsdom";

beforeAll(stubMeasuring);
afterEach(cleanup);

const family = (id: string, name: string, extra: Record<string, unknown>) => ({
  id,
  family: name,
  subsets: ["latin"],
  weights: [400],
  styles: ["normal"],
  license: "OFL-1.1",
  category: "sans-serif",
  ...extra,
});
const LIST = {
  families: [
    family("open-sans", "Open Sans", { minRows: 12 }),
    family("pixel-block", "Pixel Block", { pixel: true, minRows: 7, category: "display" }),
    family("happy-script", "Happy Script", { category: "handwriting" }),
  ],
};

type Toast = Parameters<NonNullable<EditorProps["showToast"]>>[0];

type Measures = NonNullable<EditorProps["lettering"]>["measures"];

function browserEditor(list: unknown = LIST, overrides: Record<string, FontAnswer> = {}, measures?: Measures) {
  const routes: Record<string, FontAnswer> = { "/api/v1/fonts/google": okAnswer(JSON.stringify(list)) };
  for (const id of ["open-sans", "pixel-block", "happy-script"]) {
    routes[`/api/v1/fonts/google/${id}/latin-400-normal.ttf`] = okAnswer(TEST_FONT);
    routes[`/api/v1/fonts/google/${id}/LICENSE`] = okAnswer("OFL");
  }
  Object.assign(routes, overrides);
  const { downloads, fonts, service } = webFontStack(routes);
  const toasts: Toast[] = [];
  const mounted = mountEditor({
    craft: "crossStitch",
    cols: 60,
    rows: 40,
    props: {
      lettering: { fonts, settings: DEFAULT_LETTERING_SETTINGS, downloads, measures },
      showToast: (toast) => toasts.push(toast),
    },
  });
  return { ...mounted, downloads, service, toasts, routes };
}

async function openBrowser(overrides: Record<string, FontAnswer> = {}, measures?: Measures) {
  const editor = browserEditor(LIST, overrides, measures);
  await act(() => editor.commands.execute("tool.text"));
  fireEvent.change(screen.getByRole("textbox", { name: "Words" }), { target: { value: "Hi there" } });
  fireEvent.click(screen.getByRole("button", { name: "Sampler Block" }));
  const row = await screen.findByRole("button", { name: "Browse Fonts" });
  await waitFor(() => expect(row.textContent).toBe("Browse Fonts3 free fonts · ready here the moment you get one"));
  fireEvent.click(row);
  return { ...editor, dialog: await screen.findByRole("dialog", { name: "Browse Fonts" }) };
}

const cardNames = (dialog: HTMLElement) =>
  within(within(dialog).getByRole("list", { name: "Fonts" }))
    .getAllByRole("button", { name: /^About / })
    .map((b) => b.textContent);

describe("the font browser", () => {
  it("opens from the font list, orders, filters and searches", async () => {
    const { dialog } = await openBrowser();
    expect(within(dialog).getByText(/^3 free fonts from Google Fonts/)).toBeTruthy();
    expect((within(dialog).getByRole("textbox", { name: "Preview text" }) as HTMLInputElement).value).toBe("Hi there");
    // At 7 rows: clear from 7 first, then the unmeasured, then clear from 12.
    expect(cardNames(dialog)).toEqual(["Pixel Block", "Happy Script", "Open Sans"]);
    fireEvent.change(within(dialog).getByRole("combobox", { name: "Sort" }), { target: { value: "az" } });
    expect(cardNames(dialog)).toEqual(["Happy Script", "Open Sans", "Pixel Block"]);
    fireEvent.click(within(dialog).getByRole("button", { name: "Blocky" }));
    expect(cardNames(dialog)).toEqual(["Pixel Block"]);
    fireEvent.change(within(dialog).getByRole("searchbox", { name: "Search a name or a kind" }), {
      target: { value: "sans" },
    });
    expect(within(dialog).getByText("No fonts match these filters. Try clearing one.")).toBeTruthy();
    fireEvent.click(within(dialog).getByRole("button", { name: "Remove the filter Blocky" }));
    expect(cardNames(dialog)).toEqual(["Open Sans"]);
    fireEvent.click(within(dialog).getByRole("button", { name: "About Open Sans" }));
    const detail = within(dialog).getByRole("region", { name: "About Open Sans" });
    expect(within(detail).getByText("Styles · 1 weight")).toBeTruthy();
    expect(within(detail).getByText("No other font of this kind is known to be clear at this size yet.")).toBeTruthy();
  });

  it("gets a family into the words being edited, with Undo removing the download; a failure says so", async () => {
    // The family's file can't be had at first: its card shows the words as text and Get fails.
    const file = "/api/v1/fonts/google/happy-script/latin-400-normal.ttf";
    const { dialog, downloads, toasts, routes } = await openBrowser({
      [file]: { status: 503, etag: null, retryAfter: null, body: new Uint8Array() },
    });
    fireEvent.click(within(dialog).getByRole("button", { name: "Get · Happy Script" }));
    await waitFor(() =>
      expect(toasts.at(-1)?.message).toBe("Couldn’t get Happy Script. Check your internet and try again."),
    );
    routes[file] = okAnswer(TEST_FONT);
    fireEvent.click(within(dialog).getByRole("button", { name: "Get · Happy Script" }));
    await waitFor(() => expect(toasts.map((x) => x.message)).toHaveLength(2));
    await waitFor(() => expect(screen.queryByRole("dialog", { name: "Browse Fonts" })).toBeNull());
    expect(toasts.at(-1)?.message).toBe(
      "Happy Script is ready. It is selected in the Text tool, and “Hi there” on your chart has switched to it.",
    );
    expect(screen.getByRole("button", { name: "Happy Script" })).toBeTruthy();
    expect((await downloads.downloaded()).map((r) => r.familyId)).toEqual(["happyscript"]);
    await act(async () => toasts.at(-1)?.action?.run());
    await waitFor(async () => expect(await downloads.downloaded()).toEqual([]));
    expect(screen.getByRole("button", { name: "Sampler Block" })).toBeTruthy();
  });

  it("measures the families it shows, stitches the words, and stitches every letter on the detail page", async () => {
    // Every family measures as a pixel font clear from 6 rows; the list's own minimum still wins.
    const measures = new FontMeasures(
      memoryFontStorage(),
      async () => ({ minRows: 6, pixel: true }),
      () => undefined,
    );
    const { dialog } = await openBrowser({}, measures);
    fireEvent.change(within(dialog).getByRole("textbox", { name: "Preview text" }), { target: { value: "AA" } });
    fireEvent.click(within(dialog).getByRole("button", { name: "Blocky" }));
    await waitFor(() => expect(cardNames(dialog)).toEqual(["Happy Script", "Pixel Block", "Open Sans"]));
    await waitFor(() => expect(within(dialog).getAllByRole("img", { name: "AA" })).toHaveLength(3));
    fireEvent.click(within(dialog).getByRole("button", { name: "About Happy Script" }));
    const detail = within(dialog).getByRole("region", { name: "About Happy Script" });
    expect(within(detail).getByRole("heading", { name: "Every letter at 7 tall" })).toBeTruthy();
    expect(await within(detail).findByRole("img", { name: "A: clear" })).toBeTruthy();
    fireEvent.click(within(detail).getByRole("button", { name: "Read it" }));
    expect((await within(detail).findByLabelText("License")).textContent).toBe("OFL");
  });

  it("offers Use it for a family already here, and says when the list can't be reached", async () => {
    const { dialog, downloads } = await openBrowser();
    await act(() => downloads.download("opensans").then(() => undefined));
    const card = within(dialog).getByRole("button", { name: "About Open Sans" }).closest("li") as HTMLElement;
    expect(within(card).getByText(/In your fonts/)).toBeTruthy();
    fireEvent.click(within(card).getByRole("button", { name: "Use it · Open Sans" }));
    expect(await screen.findByRole("button", { name: "Open Sans" })).toBeTruthy();

    cleanup();
    const offline = browserEditor();
    offline.service.online = false;
    await act(() => offline.commands.execute("tool.text"));
    fireEvent.click(screen.getByRole("button", { name: "Sampler Block" }));
    fireEvent.click(await screen.findByRole("button", { name: /^Browse Fonts/ }));
    expect(
      await screen.findByText("Browse Fonts needs the internet. Every font in your list still works offline."),
    ).toBeTruthy();
  });
});
