// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import type { FontAnswer } from "../../base/services/types";
import { DEFAULT_LETTERING_SETTINGS } from "../../fonts";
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

function browserEditor(list: unknown = LIST) {
  const routes: Record<string, FontAnswer> = { "/api/v1/fonts/google": okAnswer(JSON.stringify(list)) };
  for (const id of ["open-sans", "pixel-block", "happy-script"]) {
    routes[`/api/v1/fonts/google/${id}/latin-400-normal.ttf`] = okAnswer(TEST_FONT);
    routes[`/api/v1/fonts/google/${id}/LICENSE`] = okAnswer("OFL");
  }
  const { downloads, fonts, service } = webFontStack(routes);
  const toasts: Toast[] = [];
  const mounted = mountEditor({
    craft: "crossStitch",
    cols: 60,
    rows: 40,
    props: {
      lettering: { fonts, settings: DEFAULT_LETTERING_SETTINGS, downloads },
      showToast: (toast) => toasts.push(toast),
    },
  });
  return { ...mounted, downloads, service, toasts };
}

async function openBrowser() {
  const editor = browserEditor();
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
    const { dialog, downloads, service, toasts } = await openBrowser();
    service.online = false;
    fireEvent.click(within(dialog).getByRole("button", { name: "Get · Happy Script" }));
    await waitFor(() =>
      expect(toasts.at(-1)?.message).toBe("Couldn’t get Happy Script. Check your internet and try again."),
    );
    service.online = true;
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
