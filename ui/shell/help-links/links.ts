// Addresses of the help center and the other pages of the service origin,
// and opening them in the system's browser.
import { SERVICE_ORIGIN } from "../../base/service-origin";
import type { Translate } from "../text";

export { SERVICE_ORIGIN };

export const helpHomeUrl = `https://${SERVICE_ORIGIN}/help`;
export const privacyUrl = `https://${SERVICE_ORIGIN}/privacy`;
export const openSourceUrl = `https://${SERVICE_ORIGIN}/open-source`;
export const contactUrl = `https://${SERVICE_ORIGIN}/contact`;

export const helpArticleUrl = (slug: string): string => `${helpHomeUrl}/${slug}`;

export const helpSearchUrl = (query: string): string => `${helpHomeUrl}?q=${encodeURIComponent(query.trim())}`;

/**
 * Opens `address` with `open`; when the browser cannot be reached, tells the
 * user through `notify` (callers show it as a toast). Never rejects.
 */
export async function openHelp(
  open: (url: string) => Promise<void>,
  t: Translate,
  notify: (message: string) => void,
  address: string = helpHomeUrl,
): Promise<boolean> {
  try {
    await open(address);
    return true;
  } catch {
    notify(t("help.openFailed"));
    return false;
  }
}

/**
 * Opens the bundled open-source notices; when the native side cannot (or
 * answers false), opens the notices page of the service origin instead. A
 * failure of that too shows nothing.
 */
export async function openSourceNotices(shell: {
  openBundledNotices(): Promise<boolean>;
  openUrl(url: string): Promise<void>;
}): Promise<void> {
  let opened = false;
  try {
    opened = await shell.openBundledNotices();
  } catch {
    opened = false;
  }
  if (opened) return;
  await shell.openUrl(openSourceUrl).catch(() => undefined);
}
