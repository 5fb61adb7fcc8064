// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { MAX_CHECK_FILE, unreadableCheck, type BuyerCopyLogEntry, type CheckedCopy } from "../../seller";
import { SERVICE_ORIGIN } from "../../shell/help-links";
import { createTranslator } from "../../shell/text";
import { isProductSiteUrl, LeakCheckDialog, type LeakCheckDialogProps } from "./LeakCheckDialog";
import { LEAK_CHECK_TEXT_EN } from "./text.en";

afterEach(cleanup);

const t = createTranslator({ ...LEAK_CHECK_TEXT_EN, "buyers.log.h.copyId": "Copy id" });
const mark = { name: "Ann Reader", order: "1042", copyId: "f773d32b", madeOn: "2026-03-01", title: "Rings" };
const entry: BuyerCopyLogEntry = { ...mark, patternId: "p", file: "Rings – Ann Reader.pdf" };
const base = unreadableCheck("pdf");
const found: CheckedCopy = {
  ...base,
  status: "found",
  mark,
  copyId: mark.copyId,
  findings: [
    { carrier: "metadata", mark, copyId: mark.copyId, placed: ["metadata", "text", "grid"] },
    { carrier: "text", mark, copyId: mark.copyId, placed: ["metadata", "text", "grid"] },
    { carrier: "grid", mark: null, copyId: mark.copyId },
  ],
  placedCount: 3,
  logged: entry,
};

function open(checked: CheckedCopy, overrides: Partial<LeakCheckDialogProps> = {}) {
  const props: LeakCheckDialogProps = {
    files: {
      pickFile: vi.fn(async () => ({ path: "/copies/leaked.pdf", name: "leaked.pdf" })),
      read: vi.fn(async () => new Uint8Array([1, 2, 3])),
      stat: vi.fn(async () => ({ size: 3 }) as never),
    },
    storage: { readText: vi.fn(async () => null) },
    check: vi.fn(async () => checked),
    helpUrl: "",
    openUrl: vi.fn(),
    copyText: vi.fn(async () => true),
    showToast: vi.fn(),
    log: { info: vi.fn(), warn: vi.fn() },
    locale: "en-US",
    onClose: vi.fn(),
    t,
    ...overrides,
  };
  render(<LeakCheckDialog {...props} />);
  fireEvent.click(screen.getByRole("button", { name: "Choose a file…" }));
  return props;
}

describe("the leak check dialog", () => {
  it("shows a found copy, logs the check without names and copies the details", async () => {
    const props = open(found);
    await screen.findByText("This copy was made for Ann Reader · Order 1042, on Mar 1, 2026.");
    expect(screen.getByText("Found in 3 of 3 places.")).toBeTruthy();
    expect(screen.getByText("It's in your copies log.")).toBeTruthy();
    expect(props.log.info).toHaveBeenCalledWith("leak.checked", {
      status: "found",
      source: "pdf",
      carriers: "metadata,text,grid",
      inLog: true,
      ms: expect.any(Number),
    });
    fireEvent.click(screen.getByRole("button", { name: "Copy the details" }));
    await waitFor(() => expect(props.showToast).toHaveBeenCalledWith({ message: "Details copied.", kind: "success" }));
    expect(props.copyText).toHaveBeenCalledWith(
      "This copy was made for Ann Reader · Order 1042, on Mar 1, 2026.\nCopy id: f773d32b\nFound in 3 of 3 places.",
    );
  });

  it("says a grid-only copy holds the number, and names the log's buyer", async () => {
    open(
      {
        ...found,
        mark: null,
        findings: [{ carrier: "grid", mark: null, copyId: mark.copyId }],
        source: "picture",
      },
      { locale: "not a locale" },
    );
    await screen.findByText("Copy f773d32b is in your copies log: Ann Reader · Order 1042, made Mar 1, 2026.");
    expect(screen.getByText("Found in 1 of 3 places.")).toBeTruthy();
    expect(screen.queryByText("It's in your copies log.")).toBeNull();
  });

  it("lists what each place says when the marks conflict", async () => {
    const other = { ...mark, name: "Bo Finch", order: "", copyId: "0badc0de" };
    open({
      ...found,
      status: "conflicting",
      findings: [
        { carrier: "metadata", mark, copyId: mark.copyId, placed: ["metadata", "text"] },
        { carrier: "text", mark: other, copyId: other.copyId, placed: ["metadata", "text"] },
      ],
    });
    await screen.findByText("This copy has conflicting marks. The most complete one says Ann Reader · Order 1042.");
    fireEvent.click(screen.getByRole("button", { name: "What each place says" }));
    expect(screen.getByText("File details: Ann Reader · 1042 (copy f773d32b)")).toBeTruthy();
    expect(screen.getByText("Hidden page text: Bo Finch · — (copy 0badc0de)")).toBeTruthy();
  });

  it("calls a file above the size limit unreadable without reading it", async () => {
    const props = open(found, {
      files: {
        pickFile: vi.fn(async () => ({ path: "/huge.pdf", name: "huge.pdf" })),
        read: vi.fn(async () => new Uint8Array()),
        stat: vi.fn(async () => ({ size: MAX_CHECK_FILE + 1 }) as never),
      },
    });
    await screen.findByText("This file can't be read. If it has a password, remove it first.");
    expect(props.files.read).not.toHaveBeenCalled();
    expect(props.check).not.toHaveBeenCalled();
  });

  it("offers the help page only when it is an https page of the product site", async () => {
    const props = open(unreadableCheck("picture"), { helpUrl: `https://${SERVICE_ORIGIN}/help/leaks` });
    fireEvent.click(await screen.findByRole("button", { name: "What to do next" }));
    expect(props.openUrl).toHaveBeenCalledWith(`https://${SERVICE_ORIGIN}/help/leaks`);
    expect(
      [
        `https://${SERVICE_ORIGIN}/help`,
        `http://${SERVICE_ORIGIN}/help`,
        `https://${SERVICE_ORIGIN}.example.com/`,
        `https://user@${SERVICE_ORIGIN}/`,
        "https://example.com/",
        "javascript:alert(1)",
        "",
      ].map(isProductSiteUrl),
    ).toEqual([true, false, false, false, false, false, false]);
  });
});
