import type { Services } from "../../base/services/types";

/** Pages of the program's own scheme are served only by the desktop host. */
export const runsInDesktopHost = (location: Pick<Location, "protocol">): boolean => location.protocol === "app:";

/**
 * The desktop services over the native command channel inside the host
 * (loaded on demand, so the browser preview never loads them), else the
 * browser preview's.
 */
export async function createServices(location: Pick<Location, "protocol"> = globalThis.location): Promise<Services> {
  if (runsInDesktopHost(location)) {
    const [{ createDesktopServices }, { createIpcTransport }] = await Promise.all([
      import("./desktop"),
      import("./desktop/ipc-transport"),
    ]);
    return createDesktopServices(createIpcTransport());
  }
  const { createBrowserPreviewServices } = await import("./preview");
  return createBrowserPreviewServices();
}
