"""How the web server's modules import each other: the router imports no
endpoint module, no endpoint module imports another's endpoints through api,
no import cycle runs through the router or an endpoint module, and none
through the demo seed."""

import ast
import os
import unittest

PACKAGE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "imagingserver")


def imports():
    """{module: the package's modules it imports, at any depth of its code}."""
    modules = {f[:-3] for f in os.listdir(PACKAGE) if f.endswith(".py")}
    found = {}
    for module in modules:
        with open(os.path.join(PACKAGE, module + ".py"), encoding="utf-8") as source:
            tree = ast.parse(source.read())
        names = set()
        for node in ast.walk(tree):
            if isinstance(node, ast.ImportFrom) and node.level == 1:
                names.update([node.module.split(".")[0]] if node.module else [a.name for a in node.names])
        found[module] = names & modules
    return found


def registers_routes(module):
    with open(os.path.join(PACKAGE, module + ".py"), encoding="utf-8") as source:
        return "@route(" in source.read()


def reaches(graph, start, goal):
    seen, todo = set(), [start]
    while todo:
        for nxt in graph[todo.pop()]:
            if nxt == goal:
                return True
            if nxt not in seen:
                seen.add(nxt)
                todo.append(nxt)
    return False


class RoutingTest(unittest.TestCase):
    def test_the_router_imports_no_endpoint(self):
        graph = imports()
        self.assertLessEqual(graph["routing"], {"multipart", "store"})
        self.assertLessEqual(graph["records"], {"store"})

    def test_endpoints_import_the_router_not_api(self):
        graph = imports()
        endpoints = sorted(m for m in graph if registers_routes(m))
        self.assertIn("api", endpoints)
        self.assertIn("practice", endpoints)
        self.assertEqual(sorted(m for m in graph if "api" in graph[m]), ["endpoints"])
        # Every module with routes is registered in one place.
        self.assertEqual(sorted(graph["endpoints"]), endpoints)

    def test_no_cycle_through_the_router_or_an_endpoint(self):
        graph = imports()
        for module in sorted(m for m in graph if m in ("routing", "records", "endpoints") or registers_routes(m)):
            with self.subTest(module=module):
                self.assertFalse(reaches(graph, module, module), module + " imports itself back")

    def test_no_cycle_through_the_demo_seed(self):
        # The demos take the clinic's shared names and image makers from
        # democlinic, which imports none of them; only the seed imports the demos.
        graph = imports()
        demos = sorted(m for m in graph["seed"] if m.startswith("demo") or m.endswith("demo"))
        self.assertIn("democlinic", demos)
        self.assertIn("demotracing", demos)
        for module in ["seed"] + demos:
            with self.subTest(module=module):
                self.assertFalse(reaches(graph, module, module), module + " imports itself back")
                self.assertFalse(module != "seed" and reaches(graph, module, "seed"), module + " imports the seed")


if __name__ == "__main__":
    unittest.main()
