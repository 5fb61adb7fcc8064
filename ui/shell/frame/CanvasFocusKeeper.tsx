import { useEffect } from "react";
import { useCore, useDocuments, useOverlays } from "../core";
import { tryFocusCanvas, WATCHED_ATTRIBUTES } from "./focus-keeper";

/**
 * Puts the focus on the active chart's canvas when a focus request waits:
 * at once when nothing blocks, else at the first change of the page after
 * which nothing does (checked at most once per frame). A request for a tab
 * that is not active is dropped.
 */
export function CanvasFocusKeeper() {
  const { overlays } = useCore();
  const request = useOverlays().canvasFocus;
  const activeId = useDocuments().activeId;

  useEffect(() => {
    if (!request) return;
    if (request.tabId !== activeId) {
      overlays.consumeCanvasFocus(request.seq);
      return;
    }
    let frame = 0;
    const check = () => {
      frame = 0;
      if (tryFocusCanvas(document, request.tabId) === "done") overlays.consumeCanvasFocus(request.seq);
    };
    const schedule = () => {
      if (frame) cancelAnimationFrame(frame);
      frame = requestAnimationFrame(check);
    };
    const observer = new MutationObserver(schedule);
    observer.observe(document.body, {
      subtree: true,
      childList: true,
      attributes: true,
      attributeFilter: WATCHED_ATTRIBUTES,
    });
    check();
    return () => {
      observer.disconnect();
      if (frame) cancelAnimationFrame(frame);
    };
  }, [request, activeId, overlays]);

  return null;
}
