"""info() and __version__ as the module reports them, pinned to the effect's registered
parameters written out by hand; the type stubs agree with the module they describe."""
import ast
import inspect
import os
import re
import subprocess

import tavikblur

EXPECTED_PARAMETERS = {
    "amount": {"name": "Blur Amount", "kind": "float slider", "min": 1.0, "max": 1000.0,
               "default": 5.0},
    "smoothness": {"name": "Blur Smoothness", "kind": "fixed slider", "min": 1.0, "max": 100.0,
                   "default": 100.0},
    "repeat": {"name": "Number of Repeat", "kind": "slider", "min": 1, "max": 10, "default": 2},
    "bias": {"name": "Bias Direction", "kind": "popup", "choices": ["Vertical", "Horizontal"],
             "default": "Vertical"},
    "legacy": {"name": "Legacy", "kind": "checkbox", "default": False},
}


def test_info_tells_the_effects_name_version_and_parameters():
    info = tavikblur.info()
    assert info["name"] == "Tavik Blur"
    assert info["parameters"] == EXPECTED_PARAMETERS
    assert list(info["parameters"]) == list(EXPECTED_PARAMETERS)
    assert isinstance(info["parameters"]["repeat"]["default"], int)


def test_version_is_the_one_the_renderer_reports():
    run = subprocess.run([os.environ["TAVIKBLUR"], "--version"], capture_output=True, text=True,
                         check=True)
    assert run.stdout.strip() == f"tavikblur {tavikblur.__version__}"
    assert tavikblur.info()["version"] == tavikblur.__version__
    assert re.fullmatch(r"\d+\.\d+\.\d+", tavikblur.__version__)


def stub_functions():
    path = os.path.join(os.path.dirname(tavikblur.__file__), "__init__.pyi")
    with open(path, encoding="utf-8") as stub:
        tree = ast.parse(stub.read())
    return {node.name: node for node in tree.body if isinstance(node, ast.FunctionDef)}


def test_stubs_declare_blurs_arguments_with_the_effects_defaults():
    blur = stub_functions()["blur"]
    names = [argument.arg for argument in blur.args.args]
    defaults = [ast.literal_eval(default) for default in blur.args.defaults]
    stub_defaults = dict(zip(names[len(names) - len(defaults):], defaults))
    parameters = tavikblur.info()["parameters"]
    assert names == ["img", "amount", "repeat", "bias", "legacy", "smoothness", "downsample",
                     "alpha", "out"]
    assert stub_defaults == {
        "amount": parameters["amount"]["default"], "repeat": parameters["repeat"]["default"],
        "bias": parameters["bias"]["default"].lower(), "legacy": parameters["legacy"]["default"],
        "smoothness": parameters["smoothness"]["default"], "downsample": 1.0,
        "alpha": "straight", "out": None}
    signature = ", ".join(["img"] + [f"{name}={value!r}" for name, value in stub_defaults.items()])
    assert tavikblur.blur.__doc__.splitlines()[0] == f"blur({signature}) -> numpy.ndarray"


def test_stubs_carry_the_modules_docstrings():
    for name, node in stub_functions().items():
        runtime = getattr(tavikblur, name).__doc__
        body = runtime.split("\n\n", 1)[1]  # below the signature line
        assert inspect.cleandoc(ast.get_docstring(node)) == inspect.cleandoc(body), name
    path = os.path.join(os.path.dirname(tavikblur.__file__), "__init__.pyi")
    with open(path, encoding="utf-8") as stub:
        assert ast.get_docstring(ast.parse(stub.read())) == tavikblur.__doc__
