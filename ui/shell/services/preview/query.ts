import type { Os } from "../../../base/services/types";

export interface PreviewSwitches {
  readonly os: Os;
  readonly folder: "blocked" | "refuses" | null;
  /** The service origin requests go to, or null when the preview has none. */
  readonly api: string | null;
  readonly fakeAuth: boolean;
}

const ORIGIN = /^https?:\/\/[^\s/]+$/;
const LOOPBACK_HOSTS = new Set(["127.0.0.1", "localhost", "[::1]"]);

/**
 * The service-address switch exists for working on the interface against a
 * local or test server. Development builds have it; a release build leaves
 * it out entirely unless it was built with VITE_PREVIEW_API_SWITCH=1 (the
 * end-to-end harness), so a crafted link cannot point a shipped preview at
 * someone else's server.
 */
export const API_SWITCH_BUILT_IN: boolean = import.meta.env.DEV || import.meta.env.VITE_PREVIEW_API_SWITCH === "1";

/** Only https origins, or plain http on this machine's loopback. */
export function acceptableServiceOrigin(value: string | null): string | null {
  if (value === null || !ORIGIN.test(value)) return null;
  let url: URL;
  try {
    url = new URL(value);
  } catch {
    return null;
  }
  if (url.protocol === "https:") return url.origin;
  return LOOPBACK_HOSTS.has(url.hostname) ? url.origin : null;
}

export function readPreviewSwitches(
  search: string,
  userAgent: string,
  options: { readonly apiSwitch?: boolean } = {},
): PreviewSwitches {
  const query = new URLSearchParams(search);
  const platform = query.get("platform");
  const os: Os =
    platform === "macos" || platform === "windows" || platform === "linux"
      ? platform
      : /Mac|iPhone|iPad/i.test(userAgent)
        ? "macos"
        : /Linux|X11|CrOS/i.test(userAgent) && !/Android/i.test(userAgent)
          ? "linux"
          : "windows";
  const folder = query.get("folder");
  const fakeAuth = query.get("auth") === "fake";
  // The constant comes first so that a release build folds the whole test away.
  const api =
    API_SWITCH_BUILT_IN && options.apiSwitch !== false && !fakeAuth ? acceptableServiceOrigin(query.get("api")) : null;
  return { os, folder: folder === "blocked" || folder === "refuses" ? folder : null, api, fakeAuth };
}
