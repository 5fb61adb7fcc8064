import { lazy, Suspense, type ComponentType } from "react";

/**
 * A screen's component that loads on first use, not with the start screen:
 * nothing is drawn until it has loaded. A load that fails throws where it
 * is drawn, as a failure while drawing would.
 */
export function lazyScreen<P extends object>(load: () => Promise<ComponentType<P>>): ComponentType<P> {
  // React's lazy component types its props through refs, which a generic P cannot resolve.
  const Loaded = lazy(() => load().then((component) => ({ default: component }))) as unknown as ComponentType<P>;
  return function LazyScreen(props: P) {
    return (
      <Suspense fallback={null}>
        <Loaded {...props} />
      </Suspense>
    );
  };
}
