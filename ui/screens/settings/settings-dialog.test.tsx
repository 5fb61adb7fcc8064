// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { TranslatorContext } from "../../shell/components";
import { createTranslator } from "../../shell/text";
import { BrandLogoError, loadBrandLogo, megabytes, setBrandLogoSource } from "../../seller";
import { fakeDrawer, pngHeader } from "../../seller/brand/testing";
import { createBrandLogoLoader } from "./brand-logo";
import { ColorValueField } from "./ColorValueField";
import { parseHexColor, parseRgbChannels } from "./color-value";
import { SETTINGS_DIALOG_TEXT_EN } from "./text.en";

afterEach(cleanup);

const t = createTranslator(SETTINGS_DIALOG_TEXT_EN);
const field = (value = { r: 0, g: 0, b: 0 }) => {
  const onCommit = vi.fn();
  render(
    <TranslatorContext.Provider value={t}>
      <ColorValueField value={value} onCommit={onCommit} />
    </TranslatorContext.Provider>,
  );
  return onCommit;
};
const type = (input: HTMLElement, text: string) => {
  fireEvent.change(input, { target: { value: text } });
  fireEvent.blur(input);
};

describe("reading typed colours", () => {
  it.each([
    ["1f3", { r: 0x11, g: 0xff, b: 0x33 }],
    [" #1F3A5F ", { r: 0x1f, g: 0x3a, b: 0x5f }],
    ["#12345", null],
    ["##123", null],
    ["12g", null],
  ])("hex %j", (text, rgb) => expect(parseHexColor(text)).toEqual(rgb));

  it.each([
    [["0", "128", "255"], { r: 0, g: 128, b: 255 }],
    [["256", "0", "0"], null],
    [["1000", "0", "0"], null],
    [["", "0", "0"], null],
    [["-1", "0", "0"], null],
  ] as const)("channels %j", (texts, rgb) => expect(parseRgbChannels(texts)).toEqual(rgb));
});

describe("the colour value field", () => {
  it("commits 1f3 as #11FF33 when the input is left", () => {
    const onCommit = field();
    const input = screen.getByRole("textbox", { name: "Hex" });
    type(input, "1f3");
    expect(onCommit).toHaveBeenCalledWith({ r: 0x11, g: 0xff, b: 0x33 });
    expect((input as HTMLInputElement).value).toBe("#11FF33");
  });

  it("shows the hex error for five digits and commits nothing", () => {
    const onCommit = field();
    type(screen.getByRole("textbox", { name: "Hex" }), "#12345");
    expect(screen.getByRole("alert").textContent).toBe("Type 3 or 6 hex digits, like #1F3A5F.");
    expect(onCommit).not.toHaveBeenCalled();
  });

  it("in RGB, 256 shows the error and Up on 255 commits nothing", () => {
    const onCommit = field({ r: 255, g: 0, b: 0 });
    fireEvent.click(screen.getByRole("radio", { name: "RGB" }));
    const red = screen.getByRole("spinbutton", { name: "R" });
    fireEvent.keyDown(red, { key: "ArrowUp" });
    expect(onCommit).not.toHaveBeenCalled();
    type(red, "256");
    expect(screen.getByRole("alert").textContent).toBe("Type a whole number from 0 to 255 for R, G and B.");
    expect(onCommit).not.toHaveBeenCalled();
  });
});

describe("choosing a logo", () => {
  const storage = () => ({ readBytes: vi.fn(), writeBytes: vi.fn(() => Promise.resolve()), remove: vi.fn() });
  const files = (size: number, bytes: Uint8Array) => ({
    pickImage: () => Promise.resolve({ path: "/p/logo.png", name: "logo.png" }),
    stat: () => Promise.resolve({ size, mtimeMs: null }),
    read: vi.fn(() => Promise.resolve(bytes)),
  });
  const PNG = pngHeader(2, 1);
  const drawer = (decodes: boolean) => fakeDrawer(decodes ? { width: 2, height: 1 } : null);

  it("refuses 3,500,000 bytes as 3.3 MB over 2 MB, without reading or storing it", async () => {
    const store = storage();
    const source = files(3_500_000, PNG);
    const failure = await createBrandLogoLoader(source, store, "", "", "")
      .choose()
      .catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(BrandLogoError);
    expect(failure).toMatchObject({ kind: "tooBig", bytes: 3_500_000 });
    expect([megabytes(3_500_000), megabytes(2_097_152)]).toEqual([3.3, 2]);
    expect(source.read).not.toHaveBeenCalled();
    expect(store.writeBytes).not.toHaveBeenCalled();
  });

  it.each([
    ["bytes that are no picture", new Uint8Array([1, 2, 3, 4]), true],
    ["a PNG the web view cannot draw", PNG, false],
  ])("refuses %s and keeps the logo it has", async (_case, bytes, decodes) => {
    const store = storage();
    const failure = await createBrandLogoLoader(files(bytes.length, bytes), store, "", "", "", drawer(decodes))
      .choose()
      .catch((e: unknown) => e);
    expect(failure).toMatchObject({ kind: "unreadable" });
    expect(store.writeBytes).not.toHaveBeenCalled();
  });

  it("keeps a PNG that decodes in the configuration scope, answers its record and caches its picture", async () => {
    const store = storage();
    const draw = drawer(true);
    setBrandLogoSource({ storage: store, log: { warn: vi.fn() }, draw });
    const meta = await createBrandLogoLoader(files(PNG.length, PNG), store, "", "", "", draw).choose();
    expect(meta).toEqual({ name: "logo.png", type: "image/png", bytes: PNG.length });
    expect(store.writeBytes).toHaveBeenCalledWith("config", "brand-logo.bin", PNG);
    expect(await loadBrandLogo(meta)).toMatchObject({ width: 2, height: 1 });
    expect(store.readBytes).not.toHaveBeenCalled();
    expect(draw).toHaveBeenCalledTimes(1);
    setBrandLogoSource(null);
  });
});
