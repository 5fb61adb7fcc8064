/** Where a popup is placed: at a point, below a control, or beside its parent entry (a submenu). */
export interface PopupAnchor {
  readonly x: number;
  readonly y: number;
  readonly rect?: { readonly left: number; readonly top: number; readonly right: number; readonly bottom: number };
}

const EDGE = 4;

/**
 * The popup's top-left corner in a viewport of `view` for a popup of `size`:
 * submenus open to the right of their entry, else to its left; popups of a
 * control open below it, else above; popups at a point open right and down,
 * else left and up. The result keeps 4 pixels from the edges; a popup larger
 * than the window keeps its top-left corner inside.
 */
export function placePopup(
  anchor: PopupAnchor,
  size: { readonly w: number; readonly h: number },
  view: { readonly w: number; readonly h: number },
  level: number,
) {
  const { w, h } = size;
  const W = view.w;
  const H = view.h;
  let left: number;
  let top: number;
  if (anchor.rect && level > 0) {
    left = anchor.rect.right + w <= W - EDGE ? anchor.rect.right : anchor.rect.left - w;
    top = anchor.rect.top - EDGE;
  } else if (anchor.rect) {
    left = anchor.rect.left;
    top = anchor.rect.bottom + EDGE + h <= H - EDGE ? anchor.rect.bottom + EDGE : anchor.rect.top - h - EDGE;
  } else {
    left = anchor.x + w > W - EDGE ? Math.max(EDGE, anchor.x - w) : anchor.x;
    top = anchor.y + h > H - EDGE ? Math.max(EDGE, anchor.y - h) : anchor.y;
  }
  return {
    left: Math.max(EDGE, Math.min(left, W - w - EDGE)),
    top: Math.max(EDGE, Math.min(top, H - h - EDGE)),
  };
}
