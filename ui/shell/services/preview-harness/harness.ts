/**
 * The end-to-end harness of the browser-preview services: a page that builds
 * them from its own address and hands them to the test driving the browser.
 * It is built by the test itself into a scratch folder; the interface's own
 * build never includes it.
 */
import { createBrowserPreviewServices } from "../preview";

(globalThis as unknown as { previewServices: unknown }).previewServices = createBrowserPreviewServices();
document.body.dataset.ready = "true";
