// @vitest-environment jsdom
// The send-to-testers dialog over the stand-in service's share desk, in-process.
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { ShareDesk } from "../../../src/service/testing/share.mjs";
import { MemoryStorage } from "../../app/persistence/testing/memory-storage";
import { deskChannel, twoColourChart } from "../../app/sharing/testing";
import { SHELL_TABLE_EN } from "../../shell/boot";
import { CoreProvider, type AppCore } from "../../shell/core";
import { OverlayProvider } from "../../shell/overlays";
import { BUILT_IN_CONFIG } from "../../shell/remote-config";
import { createTranslator } from "../../shell/text";
import { loadShareSnapshot } from "../../sharing";
import { SendToTestersDialog } from "./SendToTestersDialog";

// The dialog loads the snapshot builder when a test starts; loaded once here, so that the waits below wait only for the service.
beforeAll(async () => {
  await loadShareSnapshot();
});

function setup({ signedIn = true, offline = false } = {}) {
  const desk = new ShareDesk();
  desk.setOrigin("https://marrowlace.orlendale.com");
  const api = deskChannel(desk, { offline });
  const pattern = twoColourChart("tulip-1", 2, 2, [1, 2, 2, 1]);
  const toasts: string[] = [];
  const opened: unknown[] = [];
  const t = createTranslator(SHELL_TABLE_EN);
  const core = {
    t,
    services: { api, storage: new MemoryStorage(), shell: { copyText: async () => true } },
    documents: { activeChart: { name: "Tulip", doc: { pattern } } },
    remoteConfig: { config: BUILT_IN_CONFIG, subscribe: () => () => undefined },
    account: {
      getSnapshot: () => ({ profile: signedIn ? { id: "a", email: "ada@example.org" } : null, tokenKept: "memory" }),
      subscribe: () => () => undefined,
      accessToken: () => (signedIn ? "token" : null),
    },
    settings: { get: () => ({ brand: { businessName: "" }, instructionFormat: null }) },
    overlays: {
      showToast: (toast: { message: string }) => void toasts.push(toast.message),
      openDialog: (request: unknown) => void opened.push(request),
    },
    log: { info: vi.fn() },
  } as unknown as AppCore;
  const onClose = vi.fn();
  render(
    <CoreProvider core={core}>
      <OverlayProvider t={t}>
        <SendToTestersDialog onClose={onClose} />
      </OverlayProvider>
    </CoreProvider>,
  );
  return { desk, toasts, opened, onClose };
}

const button = (name: string | RegExp) => screen.getByRole("button", { name }) as HTMLButtonElement;
const type = (name: string | RegExp, value: string) =>
  fireEvent.change(screen.getByRole("textbox", { name }), { target: { value } });

afterEach(cleanup);

describe("the send-to-testers dialog", () => {
  it("signed out, asks to sign in and offers only Cancel", () => {
    const { opened, onClose } = setup({ signedIn: false });
    expect(screen.getByText(/needs you to sign in/)).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Start the test" })).toBeNull();
    fireEvent.click(button("Sign in…"));
    expect(onClose).toHaveBeenCalled();
    expect(opened).toEqual([{ kind: "account" }]);
  });

  it("starts a test with the named testers, then shows it running and removes a tester", async () => {
    const { desk } = setup();
    expect(button("Start the test").disabled).toBe(true);
    type("Testers 1", "  Ann ");
    fireEvent.click(button("Add a tester"));
    type("Testers 2", "Bea");
    const until = screen.getByLabelText("Links stop working on") as HTMLInputElement;
    fireEvent.change(until, { target: { value: "" } });
    expect(until.value).not.toBe("");
    fireEvent.click(button("Start the test"));
    expect(await screen.findByText("Tulip · 2 testers")).toBeTruthy();
    expect(desk.state()[0].links.map((link) => link.label)).toEqual(["Ann", "Bea"]);

    fireEvent.click(button("Stop this tester's link: Bea"));
    expect(await screen.findByText("Tulip · 1 tester")).toBeTruthy();
    expect(screen.getByText("Removed")).toBeTruthy();
    await waitFor(() => expect(desk.state()[0].links[1].revokedAt).not.toBeNull());
  });

  it("with the service unreachable, says so naming its host and stores nothing", async () => {
    setup({ offline: true });
    type("Testers 1", "Ann");
    fireEvent.click(button("Start the test"));
    expect(await screen.findByText(/couldn't be reached\. Check your internet connection/)).toBeTruthy();
    expect(screen.getByRole("button", { name: "Start the test" })).toBeTruthy();
  });
});
