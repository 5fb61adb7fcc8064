import { createDesktopServices } from "../desktop";
import { FakeTransport } from "./fake-transport";

export const FOLDERS: Readonly<Record<string, string>> = {
  appConfig: "/home/u/.config/marrowlace",
  appLocalData: "/home/u/.local/share/marrowlace",
  home: "/home/u",
  document: "/home/u/Documents",
};

/** A fake host that knows its platform and its folders; add further answers per test. */
export function fakeHost(): FakeTransport {
  return new FakeTransport()
    .reply("platform_info", { os: "linux" })
    .answer("path/resolve_directory", (call) => FOLDERS[call.args?.directory as string]);
}

export async function desktopOver(transport: FakeTransport) {
  return createDesktopServices(transport, { now: () => 1_700_000_000_000 });
}
